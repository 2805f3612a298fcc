#include "engine/render/ModelPictures.h"

#include <epoxy/gl.h>

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Sprites.h"
#include "engine/window/Framebuffer.h"

namespace engine::render {
namespace {

constexpr float kPictureFieldOfView = 30;  // narrow, so the model is seen nearly flat on
constexpr float kPictureMargin = 0.08f;    // of the model's box left clear around it
constexpr int kPictureSupersample = 2;     // drawn at twice the size and averaged down: smooth edges

struct PosePicture {
    std::string sprite;
    bool drawn = false;
    bool missing = false;  // its model is not in the library (said once)
};

struct PoseCache {
    std::map<ModelPose, PosePicture> pictures;
    std::uint64_t generation = ~0ull;  // the mesh library's, when the pictures were drawn
    int next = 1;
    int drawnCount = 0;
};

PoseCache& ThePictures() {
    static PoseCache cache;
    return cache;
}

void ShowOnSprite(const std::string& sprite, Bitmap bitmap) {
    Sprite shown;
    shown.bitmap = std::make_shared<const Bitmap>(std::move(bitmap));
    shown.texelsPerUnit = 2;
    Sprites().Add(sprite, std::move(shown));
}

// The model at the origin in its pose, and a camera on -z that fits its box.
Camera* StagePose(Scene& scene, const ModelPose& pose, int mesh) {
    GameObject* model = scene.CreateObject("Model");
    model->SetLocalEulerAngles(pose.angles);
    if (Figures().Find(pose.model)) {
        auto* figure = model->AddComponentConfigured<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& r) { r.mesh = pose.model; });
        figure->BuildBones();
        auto* animation = model->AddComponent<Animation>();
        if (!pose.clip.empty()) {
            auto clip = std::make_shared<AnimationClip>();
            clip->name = pose.clip;  // its keyframes are the figure's, timed in fractions of the clip
            clip->loop = true;
            animation->AddClip(std::move(clip));
            animation->Play(pose.clip);
            animation->Advance(pose.clipPhase);
        }
        figure->ApplyPose(*animation);
    } else {
        model->AddComponentConfigured<MeshRenderer>([&](MeshRenderer& r) { r.mesh = pose.model; });
    }

    const Bounds box = Meshes().Get(mesh).bounds.Transformed(model->localToWorld());
    const glm::vec3 centre = box.center(), half = box.size() * (0.5f + kPictureMargin);
    const float tanHalf = std::tan(glm::radians(kPictureFieldOfView) * 0.5f);  // vertical
    const float aspect = static_cast<float>(pose.width) / static_cast<float>(pose.height);
    const float distance = std::max(half.x / aspect, half.y) / tanHalf + half.z;
    GameObject* eye = scene.CreateObject("Eye");
    eye->SetLocalPosition({centre.x, centre.y, centre.z - distance});
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = kPictureFieldOfView;
    camera->clearToSky = false;
    camera->nearClip = std::max(0.01f, (distance - half.z) * 0.5f);
    camera->farClip = distance + half.z * 2 + 1;
    return camera;
}

// The picture from two drawings over black and over white, averaged down: where the two
// differ the background showed through, which gives each texel its cover (alpha) and its
// own colour, edges and glows included.
Bitmap Unblended(const Image& overBlack, const Image& overWhite, int width, int height) {
    Bitmap out(width, height, Bitmap::Format::Rgba8);
    const float n = kPictureSupersample * kPictureSupersample * 255.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float black[3] = {}, white[3] = {};
            for (int sy = 0; sy < kPictureSupersample; ++sy)
                for (int sx = 0; sx < kPictureSupersample; ++sx) {
                    const std::size_t at = (static_cast<std::size_t>(y * kPictureSupersample + sy) * overBlack.width +
                                            static_cast<std::size_t>(x * kPictureSupersample + sx)) * 4;
                    for (int c = 0; c < 3; ++c) {
                        black[c] += overBlack.rgba[at + c] / n;
                        white[c] += overWhite.rgba[at + c] / n;
                    }
                }
            const float cover = std::clamp(1 - ((white[0] - black[0]) + (white[1] - black[1]) + (white[2] - black[2])) / 3, 0.0f, 1.0f);
            std::uint8_t* texel = out.Row(y) + x * 4;
            for (int c = 0; c < 3; ++c)
                texel[c] = cover > 0 ? static_cast<std::uint8_t>(std::lround(std::clamp(black[c] / cover, 0.0f, 1.0f) * 255)) : 0;
            texel[3] = static_cast<std::uint8_t>(std::lround(cover * 255));
        }
    return out;
}

// Bare texels take the colour of their covered neighbours: a picture drawn smaller than its
// texels blends its edges with that colour, not with black (a dark fringe round the model).
void BleedEdges(Bitmap& picture) {
    const Bitmap covered = picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (covered.Row(y)[x * 4 + 3] != 0) continue;
            int sum[3] = {}, count = 0;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, picture.height - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, picture.width - 1); ++nx) {
                    const std::uint8_t* beside = covered.Row(ny) + nx * 4;
                    if (beside[3] == 0) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += beside[c];
                    ++count;
                }
            if (count == 0) continue;
            for (int c = 0; c < 3; ++c) picture.Row(y)[x * 4 + c] = static_cast<std::uint8_t>(sum[c] / count);
        }
}

// Draws one pose into the bound framebuffer; nothing when the model is not in the library.
std::optional<Bitmap> DrawPose(Renderer& renderer, const ModelPose& pose) {
    const int mesh = Meshes().Find(pose.model);
    if (mesh < 0 || pose.width <= 0 || pose.height <= 0) return std::nullopt;
    Scene scene;
    Camera* camera = StagePose(scene, pose, mesh);
    const Viewport area{0, 0, pose.width * kPictureSupersample, pose.height * kPictureSupersample};
    camera->clearColor = {0, 0, 0, 1};
    renderer.Render(scene, area);
    const Image overBlack = ReadPixels(area);
    camera->clearColor = {1, 1, 1, 1};
    renderer.Render(scene, area);
    Bitmap picture = Unblended(overBlack, ReadPixels(area), pose.width, pose.height);
    BleedEdges(picture);
    return picture;
}

// The light every picture is drawn in, whatever the world shows now: the house's soft sun
// from the upper left, no fog and no bend.
RenderSettings PictureLight(const RenderSettings& world) {
    RenderSettings light;
    light.fog = false;
    light.safeColours = world.safeColours;
    return light;
}

} // namespace

const std::string& ModelPicture(const ModelPose& pose) {
    PoseCache& cache = ThePictures();
    auto [at, added] = cache.pictures.try_emplace(pose);
    if (added) {
        at->second.sprite = "model/" + std::to_string(cache.next++);
        ShowOnSprite(at->second.sprite, Bitmap(1, 1, Bitmap::Format::Rgba8));
    }
    return at->second.sprite;
}

void DrawModelPictures(Renderer& renderer) {
    PoseCache& cache = ThePictures();
    if (cache.generation != Meshes().generation()) {
        cache.generation = Meshes().generation();
        for (auto& [pose, picture] : cache.pictures) picture.drawn = false;
    }
    int widest = 0, tallest = 0;
    for (const auto& [pose, picture] : cache.pictures)
        if (!picture.drawn) widest = std::max(widest, pose.width), tallest = std::max(tallest, pose.height);
    if (widest <= 0 || tallest <= 0) return;

    GLint drawBound = 0, readBound = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBound);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    window::Framebuffer target;
    if (target.Make(widest * kPictureSupersample, tallest * kPictureSupersample, 0)) {
        target.Bind();
        const RenderSettings world = Settings();
        Settings() = PictureLight(world);
        for (auto& [pose, picture] : cache.pictures) {
            if (picture.drawn) continue;
            picture.drawn = true;
            if (std::optional<Bitmap> drawn = DrawPose(renderer, pose)) {
                ShowOnSprite(picture.sprite, std::move(*drawn));
                ++cache.drawnCount;
            } else if (!std::exchange(picture.missing, true)) {
                log::Warn("no picture of \"{}\": no such model", pose.model);
            }
        }
        Settings() = world;
    } else {
        log::Warn("no framebuffer for model pictures: they stay blank");
        for (auto& [pose, picture] : cache.pictures) picture.drawn = true;
    }
    target.Release();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBound));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBound));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

int ModelPicturesDrawn() { return ThePictures().drawnCount; }

} // namespace engine::render
