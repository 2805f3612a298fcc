#pragma once
// The look of each scene theme (content/looks/*.json): the colours of its sky, clouds, far
// city, sunlight, ambient light and fog. The track shows a scene's look when the scene
// begins, and the picture fades to it; fog distances, the bend and the sky's turn stay with
// the components that drive them.
//
//   { "name": "Harbour", "skyTop": "#4590eb", "skyHorizon": "#d1e8fa", "skyBottom": "#bfd9f0",
//     "clouds": "#ffffff", "backdrop": "#99b8de", "fog": "#d1e8fa", "sun": "#fff2d9",
//     "sunDirection": [0.55, -0.75, 0.35], "ambientSky": "#8c8c9e", "ambientGround": "#736152" }
#include <glm/vec3.hpp>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/ContentFiles.h"
#include "engine/render/RenderSettings.h"

namespace engine::render {

struct Look {
    std::string name;
    glm::vec3 skyTop{0}, skyHorizon{0}, skyBottom{0}, clouds{1}, backdrop{0}, fog{0};
    glm::vec3 sun{1}, sunDirection{0.55f, -0.75f, 0.35f}, ambientSky{0.5f}, ambientGround{0.4f};
};

class LookLibrary : public ByName<Look> {
public:
    // Reads every .json file of the folder (a look or a list of them). Returns an empty text,
    // or one line naming the file and the field (and nothing is kept).
    std::string LoadFolder(const std::filesystem::path& folder);
};

LookLibrary& Looks();

// Fades the render settings from what they show now to the named look over `seconds` of the
// loop's unscaled time (0: at once). False, with nothing changed, for an unknown name.
bool ShowLook(std::string_view name, float seconds = 1.5f);
// The look being shown or faded to; empty before the first ShowLook.
const std::string& CurrentLook();
// Puts the fade's colours for this moment into the settings; each renderer calls it before
// drawing a frame.
void FollowLook();
// The settings' colours as the look gives them.
void ApplyLook(const Look& look, RenderSettings& settings);

} // namespace engine::render
