/*
 * Switches a button between its enabled and disabled looks, both through SetLook. The parts it
 * colours are looked up once, by Awake or by the first Enable or Disable, whichever comes sooner.
 * Parts that are absent are skipped.
 */
#include "ui/ButtonStatus.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/WidgetParams.h"
#include "engine/widgets/Widgets.h"

void ButtonStatus::Configure(engine::Params& p) {
    p.ReadOptional("text", textPath_);
    p.ReadOptional("icon", iconPath_);
    engine::ReadColor(p, "enableColorBackground", enableColorBackground);
    engine::ReadColor(p, "disableColorBackground", disableColorBackground);
    engine::ReadColor(p, "enableColorText", enableColorText);
    engine::ReadColor(p, "disableColorText", disableColorText);
}

void ButtonStatus::Awake() { Bind(); }

void ButtonStatus::Bind() {
    if (bound_) return;
    // Set before the lookup, so a wrong name is logged once and not searched for again at each
    // switch.
    bound_ = true;
    if (!myBackground) myBackground = gameObject().GetComponent<engine::Image>();
    auto descendant = [&](const std::string& name) {
        engine::GameObject* o = name.empty() ? nullptr : gameObject().FindDescendant(name);
        if (!name.empty() && !o) engine::log::Error("button '{}': no descendant named '{}'", gameObject().name(), name);
        return o;
    };
    // A label or icon assigned from code beforehand is kept, though its name is still looked up
    // and reported when missing.
    if (engine::GameObject* text = descendant(textPath_); text && !myText) myText = text->GetComponent<engine::Label>();
    if (engine::GameObject* icon = descendant(iconPath_); icon && !myIcon) myIcon = icon->GetComponent<engine::Image>();
}

void ButtonStatus::Enable() { SetLook(true); }
void ButtonStatus::Disable() { SetLook(false); }

void ButtonStatus::SetLook(bool enabled) {
    Bind();
    if (auto* button = gameObject().GetComponent<engine::Selectable>()) button->interactable = enabled;
    if (myBackground) myBackground->color = enabled ? enableColorBackground : disableColorBackground;
    const glm::vec4 ink = enabled ? enableColorText : disableColorText;
    if (myText) myText->color = ink;
    if (myIcon) myIcon->color = ink;
}
