#pragma once
// The enabled and disabled looks of a button that the game switches on and off (the pause
// button, the share-video buttons, the room dialog's buttons): Enable makes it take presses
// and gives its background, text and icon the enabled colours; Disable the other way round.
//
// In a template, on the button: { "type": "ButtonStatus", "text": "Caption", "icon": "Icon",
// "enableColorBackground": [r, g, b, a], "disableColorBackground": [...],
// "enableColorText": [...], "disableColorText": [...] }; "text" and "icon" name descendants
// and may be left out. The background is the button's own Image.
#include <glm/vec4.hpp>

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Label;
} // namespace engine

class ButtonStatus : public engine::Component {
public:
    engine::Image* myBackground = nullptr;
    engine::Label* myText = nullptr;  // optional
    engine::Image* myIcon = nullptr;  // optional
    glm::vec4 enableColorBackground{1, 1, 1, 1};
    glm::vec4 disableColorBackground{0.6f, 0.62f, 0.68f, 1};
    glm::vec4 enableColorText{1, 1, 1, 1};
    glm::vec4 disableColorText{0.85f, 0.86f, 0.9f, 1};

    void Configure(engine::Params& params) override;
    void Awake() override;

    void Enable();
    void Disable();

private:
    void SetLook(bool enabled);
    // Finds the parts; the game may switch the look before the button first shows.
    void Bind();
    bool bound_ = false;
    std::string textPath_, iconPath_;
};
