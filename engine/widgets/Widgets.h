#pragma once
// Interface widgets' state, as game code sets it: what a label says and in which font and
// colour, how full an image is, whether a button can be pressed. Showing and hiding a widget
// is its object's active flag. The interface toolkit lays these out and draws them; headless
// runs keep the same state, so tests read what the player would see.
#include <glm/vec4.hpp>

#include <string>

#include "engine/scene/Component.h"

namespace engine {

class Label : public Component {
public:
    std::string text;
    std::string font;            // font list name ("A" titles and captions, "B" running text)
    glm::vec4 color{1, 1, 1, 1};
    float fontSize = 24;         // reference pixels
    void Configure(Params& p) override;
};

class Image : public Component {
public:
    enum class Fill { None, Horizontal, Radial };
    std::string sprite;
    glm::vec4 color{1, 1, 1, 1};
    Fill fill = Fill::None;
    float fillAmount = 1;        // 0..1 of the image shown
    void Configure(Params& p) override;
};

class Button : public Component {
public:
    bool interactable = true;
    void Configure(Params& p) override;
};

// Lets templates name "Label", "Image" and "Button".
void RegisterWidgetComponents();

} // namespace engine
