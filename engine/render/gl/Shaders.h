#pragma once
// Shader sources, written in the subset shared by GLSL 3.30 core and GLSL ES 3.00, so the same
// bodies serve the desktop and, later, phones: only the first line differs.
namespace engine::render::gl {

// The version line (and precision for ES) put before every body.
const char* ShaderHeader();

// Lit, vertex-coloured, instanced meshes with the curved-world bend and linear fog. With
// SkinnedDefine() after the header, the same body draws one posed figure from a bone palette.
const char* SkinnedDefine();
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// A screen-filling triangle on the far plane: sky gradient, drifting clouds and far city
// silhouettes. Drawn after the opaque meshes, so only the pixels they left are shaded.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// A screen-filling triangle blended over the picture: the screen overlay's wash over the
// whole picture and its glows on the edges (ScreenOverlay.h).
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

} // namespace engine::render::gl
