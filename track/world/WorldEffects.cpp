/*
 * Keeps a blob shadow on the ground below an object and ends effects and objects that have served
 * their turn. The shadow is made by the first ray that hits and then reused: Update moves, hides
 * or shows it, while RemoveShadow destroys it, so a later hit makes a new one. The remaining
 * components act on their own object: one plays a sound and schedules its destruction, the others
 * switch the object off from a physics step or a named call.
 */
#include "track/world/WorldEffects.h"

#include <string_view>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"

namespace {

// The object itself for "." (or nothing), else its descendant by a path of child names.
const engine::GameObject* Below(const engine::GameObject& self, std::string_view path) {
    return path.empty() || path == "." ? &self : self.Find(path);
}

} // namespace

void ShadowFixed::Configure(engine::Params& p) {
    p.ReadOptional("fakeShadow", fakeShadow);
    p.ReadOptional("pointRaycast", pointRaycast);
    p.ReadOptional("rayLength", rayLength);
    engine::render::ReadLayerMask(p, "colliderAllow", colliderAllow);
}

void ShadowFixed::Update() {
    engine::GameObject* mainRoot = Modules::containMainGame;
    engine::GameObject* highScoreRoot = Modules::containHighScore;
    const bool main = slots::Shown(mainRoot), highScore = !main && slots::Shown(highScoreRoot);
    // With neither root shown the shadow is left as it is, neither moved nor hidden.
    if (!main && !highScore) return;
    if (Modules::statusGame == StatusGame::bonusEffect) {
        SetActiveShadow(false);
        return;
    }
    const engine::GameObject* origin = Below(gameObject(), pointRaycast);
    const engine::PhysicsBridge* physics = scene().physics();
    const auto hit = origin && physics ? physics->Raycast(origin->position(), {0, -1, 0}, rayLength, colliderAllow)
                                       : std::nullopt;
    // A missing start object or physics bridge also arrives here as an empty hit, so it hides the
    // shadow just as a miss does.
    if (!hit) {
        SetActiveShadow(false);
        return;
    }
    if (!shadow_) {
        shadow_ = scene().CreateObject("Shadow", highScore ? highScoreRoot : mainRoot);
        shadow_->SetLayer(gameObject().layer());
        shadow_->AddComponent<engine::render::MeshRenderer>()->mesh = fakeShadow;
    } else if (!shadow_->activeSelf()) {
        shadow_->SetActive(true);
        return;
    }
    shadow_->SetPosition(hit->point + glm::vec3(0, 0.1f, 0));
}

// Clearing the pointer makes SetActiveShadow do nothing until Update creates another shadow.
void ShadowFixed::RemoveShadow() {
    if (shadow_) scene().Destroy(shadow_);
    shadow_ = nullptr;
}

void ShadowFixed::SetActiveShadow(bool value) {
    if (shadow_) shadow_->SetActive(value);
}

void DestroyParticle::Configure(engine::Params& p) {
    engine::ReadSoundName(p, "sound", sound);
    engine::ReadSoundNames(p, "listSound", listSound);
    p.ReadOptional("timeMore", timeMore);
    engine::ReadSoundName(p, "coinSound", coinSound);
}

std::span<const engine::NamedMethod> DestroyParticle::NamedMethods() const {
    static const engine::NamedMethod methods[] = {engine::Named<&DestroyParticle::DestroyMe>("DestroyMe")};
    return methods;
}

void DestroyParticle::Start() {
    if (!listSound.empty()) {
        // Mixing in the frame number varies the pick between frames; two effects with the same
        // seed that start in one frame get the same generator seed.
        engine::Random pick(seed ^ static_cast<std::uint32_t>(engine::Time().frameCount));
        sound = listSound[static_cast<std::size_t>(pick.Range(0, static_cast<int>(listSound.size())))];
    }
    if (!sound.empty()) {
        if (engine::AudioClip* clip = engine::Sounds().Find(sound)) Modules::PlayAudioClipFree(clip, sound == coinSound);
        else engine::log::Warn("effect '{}' names the sound '{}', which is not made", gameObject().name(), sound);
    }
    if (timeMore < 0) return;
    const auto* particles = gameObject().GetComponent<engine::render::ParticleSystem>();
    // The wait covers the particles' duration first: timeMore 0.5 with a 2 second system gives 2.5
    // seconds. Without a particle system it is timeMore alone.
    Invoke("DestroyMe", timeMore + (particles ? particles->duration() : 0.0f));
}

void DestroyParticle::DestroyMe() { scene().Destroy(&gameObject()); }

void AutoDisableMe::Configure(engine::Params& p) { p.ReadOptional("imageCheck", imageCheck); }

void AutoDisableMe::FixedUpdate() {
    const engine::GameObject* target = Below(gameObject(), imageCheck);
    const engine::Image* image = target ? target->GetComponent<engine::Image>() : nullptr;
    // A path that leads nowhere or an object without an Image counts as having no picture.
    if (!image || image->sprite.empty()) gameObject().SetActive(false);
}

std::span<const engine::NamedMethod> DisableMe::NamedMethods() const {
    static const engine::NamedMethod methods[] = {engine::Named<&DisableMe::DisableObjects>("DisableObjects")};
    return methods;
}

void DisableMe::DisableObjects() { gameObject().SetActive(false); }
