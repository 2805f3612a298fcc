#pragma once
// The need-keys dialog, opened by a save-me press with too few keys: it shows the price of
// the revival and the keys owned, and offers to try again (Apply) or to give up (Cancel).
//
// Children by name: "NeedKeys" (label: the price after its caption), "TotalKeys" (label:
// keys owned), "ApplyCaption", "CancelCaption"; buttons call ButtonApply and ButtonCancel.
#include <span>

#include "engine/scene/Component.h"

namespace engine {
class Label;
}

class MessageBuyKeys : public engine::Component {
public:
    engine::Label* textNeedKeys = nullptr;
    engine::Label* textTotalKeys = nullptr;
    engine::Label* textButApply = nullptr;
    engine::Label* textButCancel = nullptr;

    void Awake() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Labels the dialog for the revival on offer.
    void StartShowMessage();
    // Tries the revival again; still too few keys gives it up. Both buttons close the dialog
    // and take no further press while it closes.
    void ButtonApply();
    void ButtonCancel();
};
