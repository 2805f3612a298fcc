// The interface's OpenGL backend: one stream of vertices and indices per frame, one draw per
// batch with its bitmap's texture and its scissor rectangle. Colours are straight alpha; the
// glyph atlas is a one-channel texture read as coverage.
#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/widgets/UiRenderer.h"

namespace engine {
namespace {

// Positions arrive in viewport pixels from the bottom left and are scaled to GL's -1..1 range: in
// a 480 wide viewport x = 120 becomes 120 / 480 * 2 - 1 = -0.5. The attribute locations must agree
// with the pointers set in Init.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texture coordinates come in texels and are divided by the bitmap's size here, so 64 in a 256
// wide bitmap reads at 0.25. With uCoverage at 1 the red channel only scales the vertex alpha;
// otherwise the texel tints all four channels.
const char* const kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uBitmap;
uniform int uCoverage;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 texel = texture(uBitmap, vUv / vec2(textureSize(uBitmap, 0)));
    fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
}
)";

// Returns 0 on failure with the driver's log, cut to 1023 characters, in error; on success the
// caller owns the shader and error stays untouched.
GLuint CompileStage(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
}

// Frames a texture may go unused before it is let go (its bitmap is likely gone).
constexpr std::uint64_t kUnusedFrames = 600;

// Uploads bitmaps on first use and keeps them as textures between frames, while vertices and
// indices are sent anew with each non-empty list. Init must succeed before Draw, and the
// destructor too needs the GL context current.
class GlUiRenderer final : public UiRenderer {
public:
    // Builds the program and records the vertex layout once, so Draw need not describe it again.
    // On failure program_ is 0 and no buffers have been made.
    bool Init() {
        std::string error;
        const GLuint vertex = CompileStage(GL_VERTEX_SHADER, kVertex, error);
        const GLuint fragment = vertex ? CompileStage(GL_FRAGMENT_SHADER, kFragment, error) : 0;
        if (fragment) {
            program_ = glCreateProgram();
            glAttachShader(program_, vertex);
            glAttachShader(program_, fragment);
            glLinkProgram(program_);
            GLint ok = GL_FALSE;
            glGetProgramiv(program_, GL_LINK_STATUS, &ok);
            if (!ok) {
                char log[1024] = {};
                glGetProgramInfoLog(program_, sizeof log, nullptr, log);
                error = log;
                glDeleteProgram(program_);
                program_ = 0;
            }
        }
        // Once linked, the program no longer needs the shaders; GL ignores the name 0, which
        // covers a stage that did not compile.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        if (!program_) {
            log::Error("the interface shaders do not build on this GL: {}", error);
            return false;
        }
        viewportUniform_ = glGetUniformLocation(program_, "uViewport");
        coverageUniform_ = glGetUniformLocation(program_, "uCoverage");
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertices_);
        glGenBuffers(1, &indices_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so
        // vertices_ has to be bound before it.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glBindVertexArray(0);
        return true;
    }

    ~GlUiRenderer() override {
        for (auto& [id, texture] : textures_) glDeleteTextures(1, &texture.name);
        glDeleteBuffers(1, &vertices_);
        glDeleteBuffers(1, &indices_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
    }

    void Draw(const UiDrawList& list, const render::Viewport& viewport) override {
        ++frame_;
        if (!list.batches().empty()) {
            glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            // Alpha has its own factors so that blending does not thin out the target's: 0.5 drawn
            // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.5 * 0.5 + 0.5
            // = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_SCISSOR_TEST);
            glUseProgram(program_);
            glUniform2f(viewportUniform_, static_cast<float>(viewport.width), static_cast<float>(viewport.height));
            // uBitmap is never assigned, and samplers start at 0, so bitmaps must be bound to unit
            // 0.
            glActiveTexture(GL_TEXTURE0);
            glBindVertexArray(vao_);
            // The vertex array keeps the index buffer but not the vertex buffer: the 3D pass
            // leaves its own bound, which would otherwise receive the interface's vertices.
            glBindBuffer(GL_ARRAY_BUFFER, vertices_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)), list.vertices().data(),
                         GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
                         list.indices().data(), GL_STREAM_DRAW);
            for (const UiBatch& batch : list.batches()) {
                if (!batch.bitmap || batch.indexCount == 0) continue;
                Scissor(batch.clip, viewport);
                glBindTexture(GL_TEXTURE_2D, TextureOf(*batch.bitmap));
                glUniform1i(coverageUniform_, batch.bitmap->format == Bitmap::Format::Alpha8 ? 1 : 0);
                // The last argument is a byte offset into the index buffer: firstIndex 6 starts at
                // byte 24. Indices count from the start of the whole vertex stream.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
            }
            glBindVertexArray(0);
            glDisable(GL_SCISSOR_TEST);
            glDisable(GL_BLEND);
        }
        // Runs for an empty list too, so textures age while nothing is drawn. One last used in
        // frame 100 goes in frame 700, and TextureOf uploads it afresh if its bitmap returns.
        std::erase_if(textures_, [&](auto& entry) {
            if (frame_ - entry.second.lastUsed < kUnusedFrames) return false;
            glDeleteTextures(1, &entry.second.name);
            return true;
        });
    }

private:
    struct Uploaded {
        GLuint name = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };

    // The scissor test stays on for the whole list, so an unclipped batch must widen it to the
    // viewport or it would inherit the previous batch's rectangle.
    void Scissor(const UiClip& clip, const render::Viewport& viewport) const {
        if (!clip.enabled) {
            glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
            return;
        }
        // Rounded outwards so that partly covered pixels stay visible: 10.3 to 20.2 becomes 10 to
        // 21, 11 pixels wide. An inverted rectangle gives 0, since GL rejects negative sizes.
        const int x = static_cast<int>(std::floor(clip.rect.min.x)), y = static_cast<int>(std::floor(clip.rect.min.y));
        const int right = static_cast<int>(std::ceil(clip.rect.max.x)), top = static_cast<int>(std::ceil(clip.rect.max.y));
        glScissor(viewport.x + x, viewport.y + y, std::max(0, right - x), std::max(0, top - y));
    }

    // Returns the bitmap's texture, uploading only when it is new or its version has changed.
    // Whoever edits the pixels must therefore change the version.
    GLuint TextureOf(const Bitmap& bitmap) {
        auto& texture = textures_[bitmap.id];
        texture.lastUsed = frame_;
        // The name is checked first because a fresh entry's version 0 could equal the bitmap's.
        if (texture.name && texture.version == bitmap.version) return texture.name;
        const bool coverage = bitmap.format == Bitmap::Format::Alpha8;
        const GLenum format = coverage ? GL_RED : GL_RGBA;
        if (!texture.name) {
            glGenTextures(1, &texture.name);
            glBindTexture(GL_TEXTURE_2D, texture.name);
            // There are no mipmaps, and the default minifying filter would need them.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glBindTexture(GL_TEXTURE_2D, texture.name);
        // Rows are packed without padding; at the default alignment of 4 a 5 pixel wide coverage
        // bitmap would be read 8 bytes per row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage is allocated only when the size changes; a fresh entry is 0 x 0, so its first
        // upload allocates.
        if (texture.width != bitmap.width || texture.height != bitmap.height) {
            glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, bitmap.width, bitmap.height, 0, format, GL_UNSIGNED_BYTE,
                         bitmap.pixels.data());
            texture.width = bitmap.width;
            texture.height = bitmap.height;
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bitmap.width, bitmap.height, format, GL_UNSIGNED_BYTE, bitmap.pixels.data());
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        texture.version = bitmap.version;
        return texture.name;
    }

    GLuint program_ = 0, vao_ = 0, vertices_ = 0, indices_ = 0;
    GLint viewportUniform_ = -1, coverageUniform_ = -1;
    std::unordered_map<std::uint64_t, Uploaded> textures_;
    std::uint64_t frame_ = 0;
};

} // namespace

// Needs a current GL context; null, after a logged error, when the shaders fail.
std::unique_ptr<UiRenderer> MakeGlUiRenderer() {
    auto renderer = std::make_unique<GlUiRenderer>();
    if (!renderer->Init()) return nullptr;
    return renderer;
}

} // namespace engine
