#pragma once
// The first-play bonus box: shown once per installation, by the first revival given up,
// after the bonus (coins and a board) has been paid. Closing it ends the run.
//
// Children by name: "Title", "Content", "ButtonCaption" (labels, written whenever the box
// is shown); its button calls ButtonCloseBox.
#include <span>

#include "engine/scene/Component.h"

namespace engine {
class Label;
}

class MessageBonusFirst : public engine::Component {
public:
    engine::Label* textTitleBonusFirst = nullptr;
    engine::Label* textContentBonusFirst = nullptr;
    engine::Label* textButtonBonusFirst = nullptr;

    void Awake() override;
    void OnEnable() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Closes the box and ends the run; a second press while it closes does nothing.
    void ButtonCloseBox();
};
