#include "engine/widgets/Widgets.h"

#include "engine/scene/ObjectTemplate.h"

namespace engine {
namespace {

void ReadColor(Params& p, glm::vec4& color) {
    std::vector<float> rgba;
    p.ReadOptional("color", rgba);
    if (rgba.empty()) return;
    if (rgba.size() != 4) return p.Fail("color", "is not four numbers");
    color = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

} // namespace

void RegisterWidgetComponents() {
    ComponentRegistry::Global().Register<Label>("Label");
    ComponentRegistry::Global().Register<Image>("Image");
    ComponentRegistry::Global().Register<Button>("Button");
}

void Label::Configure(Params& p) {
    p.ReadOptional("text", text);
    p.ReadOptional("font", font);
    p.ReadOptional("fontSize", fontSize);
    ReadColor(p, color);
}

void Image::Configure(Params& p) {
    p.ReadOptional("sprite", sprite);
    ReadColor(p, color);
    std::string mode = "none";
    p.ReadOptional("fill", mode);
    if (mode == "horizontal") fill = Fill::Horizontal;
    else if (mode == "radial") fill = Fill::Radial;
    else if (mode != "none") p.Fail("fill", "is not none, horizontal or radial");
    p.ReadOptional("fillAmount", fillAmount);
}

void Button::Configure(Params& p) { p.ReadOptional("interactable", interactable); }

} // namespace engine
