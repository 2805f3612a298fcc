#pragma once
// One entry of the characters page's lists: pressed, it tells the page which hero or board
// it stands for (by the page method its list names) and takes the selected look; the others
// return to the normal look. Children by name: "Badge" (the sale badge), "Name".
#include <glm/vec4.hpp>

#include <span>
#include <string>

#include "engine/scene/Component.h"

class ChangeImageClick : public engine::Component {
public:
    std::string codeObject;
    std::string nameFunction;  // "ButtonHeroClick" or "ButtonSkisClick"
    glm::vec4 colorFontButton{1, 0.8f, 0.25f, 1};      // selected
    glm::vec4 colorOriginButton{0.92f, 0.95f, 1, 1};  // normal
    bool selected = false;

    void Configure(engine::Params& params) override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void ButtonClick();
    void OpenImageFront();
    void CloseImageFront();

private:
    void Look(const glm::vec4& colour);
};
