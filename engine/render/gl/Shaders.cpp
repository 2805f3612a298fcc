/*
 * GLSL sources for the meshes, the sky and the screen overlay, put together by the GL backend as
 * header, defines and body. The mesh vertex shader serves two programs: with SKINNED defined it
 * takes its matrix from a bone palette and its tint from a uniform, otherwise both come from
 * instance attributes. The sky and the overlay need no vertex data and cover the screen with one
 * triangle. Attribute locations and uniform names here are a contract with the renderer, which
 * looks them up as numbers and strings, so change both sides together.
 */
#include "engine/render/gl/Shaders.h"

namespace engine::render::gl {

// Has to be the first of the joined strings, since GLSL accepts nothing but blanks and comments
// before #version.
const char* ShaderHeader() { return "#version 330 core\n"; }

const char* SkinnedDefine() { return "#define SKINNED 1\n"; }

// Lighting and fog are worked out per vertex: the faces are flat, so a face's corners carry
// the same normal and per-pixel lighting would give the same colour at a far higher cost on
// software rasterisers. Figures take their model matrix per vertex, from the bone it follows.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlow;
#ifdef SKINNED
layout(location = 9) in float aBone;
uniform mat4 uBones[16];
uniform vec4 uTint;
#else
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
#endif

uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uBend;  // horizontal bend, vertical bend, horizontal bias, vertical bias
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start); 0 for no fog

out vec4 vColor;

void main() {
#ifdef SKINNED
    mat4 model = uBones[int(aBone + 0.5)];
    vec4 tint = uTint;
#else
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 tint = iTint;
#endif
    vec4 viewPos = uView * (model * vec4(aPosition, 1.0));
    float distance = length(viewPos.xyz);
    vec2 past = max(vec2(viewPos.z) - uBend.zw, vec2(0.0));
    viewPos.xy += uBend.xy * past * past;
    gl_Position = uProjection * viewPos;

    // Normals through the cofactor matrix: right for any scale, no inverse needed.
    mat3 m = mat3(model);
    vec3 n = normalize(cross(m[1], m[2]) * aNormal.x + cross(m[2], m[0]) * aNormal.y + cross(m[0], m[1]) * aNormal.z);
    vec4 base = aColor * tint;
    float sun = max(dot(n, uToSun), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = mix(base.rgb * (ambient + uSunColor * sun), base.rgb * 1.15, aGlow);
    float fog = clamp((distance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    vColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// The colour arrives lit and fogged from the vertex stage, so each pixel costs no more than the
// interpolation.
const char* const kMeshFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;

void main() { fragColor = vColor; }
)";

// Vertex ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), a triangle that holds the whole
// -1..1 square, so there is no diagonal seam.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vNdc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);  // on the far plane: only where no mesh was drawn
}
)";

// Each pixel is carried back to a point on the far plane, whose direction picks the colour. The
// hash wraps at 28 cells, so cell 28 equals cell 0 and the clouds meet where the angle jumps from
// pi to -pi; the finer layer goes round twice and meets there too. Clouds start at a height of
// 0.02, are full from 0.12 to 0.3 and end at 0.55. The city has 76 columns around the horizon, at
// most 0.075 high, and takes no rotation, so only the clouds turn.
const char* const kSkyFragment = R"(
in vec2 vNdc;

uniform mat4 uRayFromNdc;  // inverse of projection times the view's rotation
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uCloud;
uniform vec4 uBackdrop;
uniform float uRotation;  // radians

layout(location = 0) out vec4 fragColor;

const float kPi = 3.14159265;
const float kCloudCells = 28.0;  // cells around the horizon: the cloud pattern wraps seamlessly

float Hash(vec2 cell) {
    cell.x = mod(cell.x, kCloudCells);
    return fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453);
}

float Noise(vec2 p) {
    vec2 cell = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(cell), Hash(cell + vec2(1.0, 0.0)), f.x),
               mix(Hash(cell + vec2(0.0, 1.0)), Hash(cell + vec2(1.0, 1.0)), f.x), f.y);
}

void main() {
    vec4 far = uRayFromNdc * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    float up = dir.y;
    float around = atan(dir.x, dir.z);

    vec3 color = up > 0.0 ? mix(uHorizon, uTop, pow(up, 0.55)) : mix(uHorizon, uBottom, min(-up * 5.0, 1.0));

    // Soft clouds in a band above the horizon, turning with the sky.
    float band = smoothstep(0.02, 0.12, up) * (1.0 - smoothstep(0.3, 0.55, up));
    if (band > 0.0) {
        vec2 p = vec2((around + uRotation) / (2.0 * kPi) * kCloudCells, up * 16.0);
        float puffs = Noise(p) * 0.7 + Noise(p * 2.0) * 0.3;
        color = mix(color, uCloud, smoothstep(0.42, 0.68, puffs) * band);
    }

    // A far city: blocks of random height standing on the horizon.
    float column = floor(around * 38.0 / kPi);
    float height = 0.015 + 0.06 * fract(sin(column * 91.7) * 4375.85) * (0.6 + 0.4 * sin(column * 0.37));
    float city = step(up, height) * step(-0.08, up);
    float haze = clamp(1.0 - (up + 0.02) / (height + 0.02), 0.0, 1.0);
    vec3 cityColor = mix(uBackdrop.rgb, uHorizon, 0.45 * haze);
    color = mix(color, cityColor, city * uBackdrop.a);
    fragColor = vec4(color, 1.0);
}
)";

// The same covering triangle as the sky's, but at depth 0; the overlay is drawn with the depth
// test off, so this only has to lie inside the clip range.
const char* const kOverlayVertex = R"(
out vec2 vNdc;
void main() {
    vNdc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// At mid-height the left glow falls from full at x = -1 to nothing at -0.35; at the corners it
// reaches 0.25 further in. The flash lies over the glow, and both are merged into one colour and
// alpha: a flash of 0.5 over a glow of 0.4 gives 0.5 + 0.5 * 0.4 = 0.7, with the colours weighted
// 0.5 and 0.2. The sum is divided by that alpha because blending multiplies by it again, and the
// tests against 0 avoid dividing by nothing.
const char* const kOverlayFragment = R"(
in vec2 vNdc;

uniform vec4 uFlash;      // over everything; alpha is its strength
uniform vec4 uEdgeLeft;   // glows that fade from the side edges towards the middle
uniform vec4 uEdgeRight;

layout(location = 0) out vec4 fragColor;

void main() {
    // Strongest at the edge, gone a third of the way in, a little stronger at the corners.
    float corner = 0.25 * abs(vNdc.y);
    float left = (1.0 - smoothstep(-1.0, -0.35, vNdc.x - corner)) * uEdgeLeft.a;
    float right = smoothstep(0.35, 1.0, vNdc.x + corner) * uEdgeRight.a;
    float glow = left + right;
    vec3 edge = glow > 0.0 ? (uEdgeLeft.rgb * left + uEdgeRight.rgb * right) / glow : vec3(0.0);
    float a = uFlash.a + (1.0 - uFlash.a) * min(glow, 1.0);
    vec3 rgb = a > 0.0 ? (uFlash.rgb * uFlash.a + edge * min(glow, 1.0) * (1.0 - uFlash.a)) / a : vec3(0.0);
    fragColor = vec4(rgb, a);
}
)";

} // namespace engine::render::gl
