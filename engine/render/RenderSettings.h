#pragma once
// The look of the world that is not tied to one object: sun, ambient light, fog, the sky, the
// curved-world bend and how many particles effects emit. Scene themes set these; the game
// changes them while it runs.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

struct RenderSettings {
    // Direction the sunlight travels; the default comes from the upper left, behind the camera.
    glm::vec3 sunDirection{0.55f, -0.75f, 0.35f};
    glm::vec3 sunColor{1.0f, 0.95f, 0.85f};
    glm::vec3 ambientSky{0.55f, 0.55f, 0.62f};     // ambient on faces turned up
    glm::vec3 ambientGround{0.45f, 0.38f, 0.32f};  // warm bounce on faces turned down

    bool fog = true;
    glm::vec3 fogColor{0.80f, 0.89f, 0.97f};
    float fogStart = 40;  // distance from the camera where the fog begins
    float fogEnd = 160;   // and where it hides everything

    // Curved world: an object at view depth d is moved across by bend.x * max(d - bias.x, 0)^2
    // and up by bend.y * max(d - bias.y, 0)^2, so the bias is the depth where bending begins.
    // Negative vertical bend drops the horizon away; zero keeps the world straight.
    glm::vec2 bend{0, 0};
    glm::vec2 bias{0, 0};

    glm::vec3 skyTop{0.30f, 0.58f, 0.93f};
    glm::vec3 skyHorizon{0.80f, 0.89f, 0.97f};
    glm::vec3 skyBottom{0.70f, 0.80f, 0.90f};
    glm::vec3 cloudColor{1, 1, 1};
    float skyRotation = 0;                           // degrees about the vertical axis
    glm::vec4 backdropColor{0.62f, 0.72f, 0.85f, 1};  // far city silhouettes; alpha fades them out

    float particleShare = 1;  // of each effect's burst and rate that is emitted (0..1)
    // Models with a colour-safe mesh show it instead (MeshLibrary: "safeColours").
    bool safeColours = false;
};

// The settings every frame is drawn with.
RenderSettings& Settings();

} // namespace engine::render
