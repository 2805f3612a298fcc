// The OpenGL backend: every mesh of the library in one vertex and index buffer, the frame's
// instances in one stream buffer, one instanced draw per batch and one draw per posed figure
// (its bone matrices as uniforms); the sky fills what the opaque meshes left, then the
// blended meshes go on top. The commands are flushed every few thousand triangles.
#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Shaders.h"

namespace engine::render {
namespace {

// Reads a shader's or a program's status and, when it failed, its log into `error`.
template <typename GetStatus, typename GetLog>
bool Succeeded(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog, std::string& error) {
    GLint ok = GL_FALSE;
    getStatus(object, status, &ok);
    if (ok) return true;
    // Zero-filled, so `error` becomes an empty string if the driver writes no log; a longer log is
    // cut to 1023 characters and its terminator.
    char log[1024] = {};
    getLog(object, sizeof log, nullptr, log);
    error = log;
    return false;
}

// GL joins the three strings in order, so the #version line of the header comes first, as GLSL
// demands, and the defines are in place before the body tests them. On failure the shader is
// deleted, the log is in `error` and the result is 0.
GLuint Compile(GLenum stage, const char* defines, const char* body, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* sources[] = {gl::ShaderHeader(), defines, body};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    if (Succeeded(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, error)) return shader;
    glDeleteShader(shader);
    return 0;
}

// Both stages get the same defines, so the inputs and outputs of a variant agree. The fragment
// stage is compiled only once the vertex stage has worked, which keeps the first failure's log in
// `error`. Returns 0 on any failure, with nothing left for the caller to delete.
GLuint Link(const char* vertexBody, const char* fragmentBody, std::string& error, const char* defines = "") {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, defines, vertexBody, error);
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, defines, fragmentBody, error) : 0;
    if (!fragment) {
        // `vertex` may be 0 here, which GL ignores.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked by this and goes when its program is deleted, so the
    // program needs no further care for its stages.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (Succeeded(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, error)) return program;
    glDeleteProgram(program);
    return 0;
}

// A software rasteriser shades and bins the vertices of a frame on the calling thread and only
// starts filling pixels, on its own threads, when the commands are flushed: flushing every
// few thousand triangles lets its threads fill the first part of the picture while the rest
// is still being shaded (on llvmpipe with two threads, a busy frame takes about a fifth less
// time). Large batches are drawn in parts for the same reason. A GPU takes the few extra
// flushes in its stride.
class FlushPacer {
public:
    // How many of the next instances, of `triangles` each, go before the next flush (at least one).
    std::uint32_t InstancesBeforeFlush(long triangles) const {
        // With 5000 triangles pending and 300 in each instance, (6000 - 5000) / 300 lets 3 more
        // go. With a mesh of 8000 the division gives 0, and the outer floor raises it to 1,
        // without which the loop in DrawBatches would never advance. The inner floor avoids
        // dividing by zero for a mesh without triangles.
        return static_cast<std::uint32_t>(std::max((kTrianglesPerFlush - pending_) / std::max(triangles, 1L), 1L));
    }
    // Call it after the draw it counts. It keeps pending_ below the limit between calls: 5000
    // pending and 900 submitted make 5900 and no flush, and a further 300 make 6200, which flushes
    // and starts again from 0 without carrying the 200 over.
    void Submitted(long triangles) {
        pending_ += triangles;
        if (pending_ < kTrianglesPerFlush) return;
        glFlush();
        pending_ = 0;
    }
    void Reset() { pending_ = 0; }

private:
    static constexpr long kTrianglesPerFlush = 6000;
    long pending_ = 0;
};

// Where one mesh lies in the shared index buffer.
struct MeshRange {
    // firstIndex counts indices, not bytes; the draws multiply it by the index size. The default,
    // an empty range, draws nothing.
    GLsizei indexCount = 0;
    std::size_t firstIndex = 0;
};

// The lighting, fog and view values both mesh programs share.
struct MeshUniforms {
    // A uniform the GLSL compiler dropped as unused also has location -1, and GL silently ignores
    // writes to it.
    GLint view = -1, projection = -1, bend = -1, toSun = -1, sunColor = -1, ambientSky = -1, ambientGround = -1,
          fogColor = -1, fogRange = -1;

    // Locations belong to one linked program, so each mesh program has its own MeshUniforms,
    // filled in after linking.
    void Locate(GLuint program) {
        auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
        view = at("uView");
        projection = at("uProjection");
        bend = at("uBend");
        toSun = at("uToSun");
        sunColor = at("uSunColor");
        ambientSky = at("uAmbientSky");
        ambientGround = at("uAmbientGround");
        fogColor = at("uFogColor");
        fogRange = at("uFogRange");
    }

    // glUniform writes to the program in use, so the program these locations came from must be
    // bound first.
    void Set(const RenderSettings& s, const View& v) const {
        glUniformMatrix4fv(view, 1, GL_FALSE, glm::value_ptr(v.view));
        glUniformMatrix4fv(projection, 1, GL_FALSE, glm::value_ptr(v.projection));
        // The shader moves a vertex sideways and up by the bend times the square of its view depth
        // past the bias: with a bend of 0.001 and a bias of 10, a vertex at depth 30 moves by
        // 0.001 * 20 * 20 = 0.4.
        glUniform4f(bend, s.bend.x, s.bend.y, s.bias.x, s.bias.y);
        // The setting points the way the light travels, while the shader's dot product with the
        // normal needs the way to the sun. The direction must not be zero, since normalize divides
        // by its length.
        const glm::vec3 sun = -glm::normalize(s.sunDirection);
        glUniform3fv(toSun, 1, glm::value_ptr(sun));
        glUniform3fv(sunColor, 1, glm::value_ptr(s.sunColor));
        glUniform3fv(ambientSky, 1, glm::value_ptr(s.ambientSky));
        glUniform3fv(ambientGround, 1, glm::value_ptr(s.ambientGround));
        glUniform3fv(fogColor, 1, glm::value_ptr(s.fogColor));
        // The floor keeps the division below finite when the fog ends where it starts, or before
        // it; the fog is then almost a hard step at its start.
        const float fogSpan = std::max(s.fogEnd - s.fogStart, 0.001f);
        // The shader takes (distance - start) * scale, clamped to 0..1. Fog from 20 to 120 is sent
        // as 20 and 0.01, so a vertex 70 away is half fogged. With the fog off the scale is 0, and
        // so is the result at any distance.
        glUniform2f(fogRange, s.fog ? s.fogStart : 0.0f, s.fog ? 1.0f / fogSpan : 0.0f);
    }
};

// Owns its GL objects by name, so the context they were made in must be current for Init, for
// Render and for the destructor. Render relies on Init having returned true. The passes share the
// GL state, and each sets the depth, blend and culling modes it depends on instead of trusting the
// pass before it.
class GlRenderer final : public Renderer {
public:
    // Each program is linked only if the one before it was, so testing the last one covers all
    // four, and `error` holds the log of the first that failed. What was made before a failure is
    // left to the destructor.
    bool Init() {
        std::string error;
        meshProgram_ = Link(gl::kMeshVertex, gl::kMeshFragment, error);
        if (meshProgram_) skinnedProgram_ = Link(gl::kMeshVertex, gl::kMeshFragment, error, gl::SkinnedDefine());
        if (skinnedProgram_) skyProgram_ = Link(gl::kSkyVertex, gl::kSkyFragment, error);
        if (skyProgram_) overlayProgram_ = Link(gl::kOverlayVertex, gl::kOverlayFragment, error);
        if (!overlayProgram_) {
            log::Error("the renderer's shaders do not build on this GL: {}", error);
            return false;
        }
        glGenVertexArrays(1, &meshVao_);
        // Has no attributes and no buffers: the sky and the overlay make their vertices from
        // gl_VertexID, but a core profile draws nothing without a vertex array bound.
        glGenVertexArrays(1, &skyVao_);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        glGenBuffers(1, &instanceBuffer_);

        glBindVertexArray(meshVao_);
        // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the
        // call, so this must come before the pointers below.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // The index buffer binding is part of the vertex array's state: Upload and the draws get
        // it back just by binding meshVao_.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        constexpr GLsizei kStride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(Vertex, glow)));
        // Only the skinned program declares location 9; the plain mesh program leaves it unread.
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(Vertex, bone)));
        // Locations 4 to 7 are the columns of the instance's model matrix and 8 is its tint. A
        // divisor of 1 moves them on once an instance instead of once a vertex. Their pointers are
        // set before each draw, by PointAtInstances.
        for (GLuint i = 4; i <= 8; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
        glBindVertexArray(0);

        // The numbers must match the layout locations in Shaders.cpp for the attributes above, and
        // the names its uniforms for those below: a misspelt name gives -1, and its value is then
        // ignored without an error.
        auto at = [&](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
        meshUniforms_.Locate(meshProgram_);
        skinnedUniforms_.Locate(skinnedProgram_);
        uBones_ = at(skinnedProgram_, "uBones");
        uTint_ = at(skinnedProgram_, "uTint");
        uRayFromNdc_ = at(skyProgram_, "uRayFromNdc");
        uTop_ = at(skyProgram_, "uTop");
        uHorizon_ = at(skyProgram_, "uHorizon");
        uBottom_ = at(skyProgram_, "uBottom");
        uCloud_ = at(skyProgram_, "uCloud");
        uBackdrop_ = at(skyProgram_, "uBackdrop");
        uRotation_ = at(skyProgram_, "uRotation");
        uFlash_ = at(overlayProgram_, "uFlash");
        uEdgeLeft_ = at(overlayProgram_, "uEdgeLeft");
        uEdgeRight_ = at(overlayProgram_, "uEdgeRight");
        return true;
    }

    // GL ignores the name 0 when deleting, so this also suits a renderer whose Init stopped
    // halfway.
    ~GlRenderer() override {
        glDeleteProgram(meshProgram_);
        glDeleteProgram(skinnedProgram_);
        glDeleteProgram(skyProgram_);
        glDeleteProgram(overlayProgram_);
        glDeleteVertexArrays(1, &meshVao_);
        glDeleteVertexArrays(1, &skyVao_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
        glDeleteBuffers(1, &instanceBuffer_);
    }

    void Render(const Scene& scene, const Viewport& viewport) override {
        // The floor on the height avoids a division by zero for a viewport without any.
        drawList_.Build(scene, static_cast<float>(viewport.width) / static_cast<float>(std::max(viewport.height, 1)));
        // Must come before the first draw: the batches and figures name meshes by id, and ranges_
        // has to cover each of those ids.
        if (uploaded_ != Meshes().generation()) Upload();

        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
        // glClear takes no notice of the viewport but does obey the scissor box, so only this
        // view's rectangle is cleared and the rest of the target is left alone.
        glEnable(GL_SCISSOR_TEST);
        // glClear obeys the write masks too. DrawOverlay leaves depth writes off, so without this
        // the frame after an overlay would keep its old depths.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const glm::vec4 clear = drawList_.view().clearColor;
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Without a camera the picture is just the clear colour.
        if (drawList_.record().hasCamera) {
            pacer_.Reset();
            // Runs even if no batch is opaque: the blended pass draws from the instances this one
            // uploads, and would otherwise read those of an earlier frame.
            DrawBatches(BlendMode::Opaque);
            DrawFigures();
            if (drawList_.record().sky) DrawSky();
            DrawBatches(BlendMode::Alpha);
            if (drawList_.record().overlay.Shown()) DrawOverlay(drawList_.record().overlay);
        }
        glDisable(GL_SCISSOR_TEST);
    }

private:
    // Rebuilds both buffers from the whole library, so one changed mesh costs a copy of them all,
    // but only when the library's generation has moved.
    void Upload() {
        const MeshLibrary& library = Meshes();
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        ranges_.assign(static_cast<std::size_t>(library.size()), {});
        for (int id = 0; id < library.size(); ++id) {
            const MeshData& mesh = library.Get(id);
            // Mesh indices count from the mesh's own first vertex and are shifted to its place in
            // the shared buffer. If the first mesh has 24 vertices and 36 indices, the second gets
            // firstIndex 36 and its index 0 becomes 24.
            const auto base = static_cast<std::uint32_t>(vertices.size());
            ranges_[static_cast<std::size_t>(id)] = {static_cast<GLsizei>(mesh.indices.size()), indices.size()};
            vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
            for (std::uint32_t index : mesh.indices) indices.push_back(base + index);
        }
        // Bound for the sake of the index buffer: the GL_ELEMENT_ARRAY_BUFFER upload below goes to
        // whichever buffer the bound vertex array holds.
        glBindVertexArray(meshVao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        uploaded_ = library.generation();
    }

    void DrawSky() {
        const RenderSettings& s = Settings();
        // Dropping the translation makes the rays depend only on where the camera looks, so the
        // sky does not shift as it moves.
        const glm::mat4 rotationOnly = glm::mat4(glm::mat3(drawList_.view().view));
        const glm::mat4 rayFromNdc = glm::inverse(drawList_.view().projection * rotationOnly);
        glEnable(GL_DEPTH_TEST);
        // The sky lies at depth 1, exactly the cleared value, so GL_LESS would reject it
        // everywhere.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram_);
        glUniformMatrix4fv(uRayFromNdc_, 1, GL_FALSE, glm::value_ptr(rayFromNdc));
        glUniform3fv(uTop_, 1, glm::value_ptr(s.skyTop));
        glUniform3fv(uHorizon_, 1, glm::value_ptr(s.skyHorizon));
        glUniform3fv(uBottom_, 1, glm::value_ptr(s.skyBottom));
        glUniform3fv(uCloud_, 1, glm::value_ptr(s.cloudColor));
        glUniform4fv(uBackdrop_, 1, glm::value_ptr(s.backdropColor));
        // The setting is in degrees, the shader works in radians.
        glUniform1f(uRotation_, glm::radians(s.skyRotation));
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }

    // Leaves the depth test and depth writes off and blending on; Render and the mesh passes set
    // these again before they depend on them.
    void DrawOverlay(const ScreenOverlay& overlay) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // The alpha factors keep an opaque target opaque: an overlay alpha of 0.3 over 1 gives 0.3
        // + 1 * (1 - 0.3) = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(overlayProgram_);
        glUniform4fv(uFlash_, 1, glm::value_ptr(overlay.flash));
        glUniform4fv(uEdgeLeft_, 1, glm::value_ptr(overlay.edgeLeft));
        glUniform4fv(uEdgeRight_, 1, glm::value_ptr(overlay.edgeRight));
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }

    // Instances go to the GPU once a frame, with the opaque pass.
    void DrawBatches(BlendMode pass) {
        const auto& instances = drawList_.instances();
        if (instances.empty()) return;
        glUseProgram(meshProgram_);
        meshUniforms_.Set(Settings(), drawList_.view());

        glBindVertexArray(meshVao_);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // The stream holds the instances of both blend modes, so the blended pass finds its own
        // already there.
        if (pass == BlendMode::Opaque) {
            const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
            glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's data
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
        }

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // outward faces wind clockwise on screen in the left-handed world
        if (pass == BlendMode::Alpha) {
            glEnable(GL_BLEND);
            // Colour blends; the target's alpha stays opaque for screenshots.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            // Blended meshes are still hidden by nearer opaque ones, but write no depth, so they
            // do not cut holes in blended meshes drawn after them.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        // Splits each batch at the flush points. From a fresh count, 50 instances of 500 triangles
        // go as 12, 12, 12, 12 and 2: each 12 make 6000 triangles and a flush, and the last 1000
        // stay pending for the next batch.
        for (const Batch& batch : drawList_.batches()) {
            if (batch.blend != pass) continue;
            const MeshRange& range = ranges_[static_cast<std::size_t>(batch.mesh)];
            const long triangles = range.indexCount / 3;
            for (std::uint32_t done = 0; done < batch.count;) {
                const std::uint32_t count = std::min(batch.count - done, pacer_.InstancesBeforeFlush(triangles));
                // GL 3.3 has no draw call that takes a first instance, so the attribute pointers
                // are moved along the stream instead.
                PointAtInstances(batch.first + done);
                glDrawElementsInstanced(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                                        reinterpret_cast<void*>(range.firstIndex * sizeof(std::uint32_t)),
                                        static_cast<GLsizei>(count));
                pacer_.Submitted(triangles * count);
                done += count;
            }
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    // The instance attributes read the stream from instance `first` on.
    static void PointAtInstances(std::uint32_t first) {
        // Changes the bound vertex array and records the bound GL_ARRAY_BUFFER, so meshVao_ and
        // instanceBuffer_ must both be bound.
        constexpr GLsizei kStride = sizeof(Instance);
        const std::size_t base = first * sizeof(Instance);
        // A matrix fills four attribute locations, one vec4 column in each.
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<void*>(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(base + offsetof(Instance, tint)));
    }

    // Posed figures, opaque, one call each with the figure's bone palette.
    void DrawFigures() {
        const auto& figures = drawList_.skinned();
        if (figures.empty()) return;
        glUseProgram(skinnedProgram_);
        skinnedUniforms_.Set(Settings(), drawList_.view());
        glBindVertexArray(meshVao_);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        // The instance stream is not read here.
        for (GLuint i = 4; i <= 8; ++i) glDisableVertexAttribArray(i);
        const auto& bones = drawList_.boneMatrices();
        for (const SkinnedDraw& figure : figures) {
            // The bones of a figure lie side by side in the shared array, so GL can read boneCount
            // matrices on from its first. The shader's palette has room for 16.
            glUniformMatrix4fv(uBones_, static_cast<GLsizei>(figure.boneCount), GL_FALSE,
                               glm::value_ptr(bones[figure.firstBone]));
            glUniform4fv(uTint_, 1, glm::value_ptr(figure.tint));
            const MeshRange& range = ranges_[static_cast<std::size_t>(figure.mesh)];
            glDrawElements(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(range.firstIndex * sizeof(std::uint32_t)));
            // A figure is never split, but its triangles count towards the next flush like those
            // of the batches.
            pacer_.Submitted(range.indexCount / 3);
        }
        // The enabled flags are stored in meshVao_, which DrawBatches shares: left off, the
        // blended pass after this would give every instance the same constant matrix and tint.
        for (GLuint i = 4; i <= 8; ++i) glEnableVertexAttribArray(i);
        glBindVertexArray(0);
    }

    GLuint meshProgram_ = 0, skinnedProgram_ = 0, skyProgram_ = 0, overlayProgram_ = 0;
    GLuint meshVao_ = 0, skyVao_ = 0;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0, instanceBuffer_ = 0;
    // Indexed by mesh id and replaced as a whole by Upload.
    std::vector<MeshRange> ranges_;
    // The largest 64-bit value stands for nothing uploaded yet, so the first Render uploads unless
    // the library reports that very number.
    std::uint64_t uploaded_ = ~0ull;
    MeshUniforms meshUniforms_, skinnedUniforms_;
    FlushPacer pacer_;
    GLint uBones_ = -1, uTint_ = -1;
    GLint uRayFromNdc_ = -1, uTop_ = -1, uHorizon_ = -1, uBottom_ = -1, uCloud_ = -1, uBackdrop_ = -1, uRotation_ = -1;
    GLint uFlash_ = -1, uEdgeLeft_ = -1, uEdgeRight_ = -1;
};

} // namespace

// Null when the shaders do not build; the half-made renderer then frees its GL objects on the way
// out. Needs a current GL context.
std::unique_ptr<Renderer> MakeGlRenderer() {
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init()) return nullptr;
    return renderer;
}

// Reads from the framebuffer bound for reading and waits until the drawing into it is done. GL
// hands the rows over from the bottom up, which is the order FromBottomUp takes.
Image ReadPixels(const Viewport& area) {
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4);
    // Rows follow each other without padding, as the buffer's size of width * height * 4 assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    return FromBottomUp(bottomUp.data(), area.width, area.height);
}

} // namespace engine::render
