#pragma once
// The dialog after a race's result: closing it banks the run (a new best score, the run's
// coins) and returns to the main page.
#include "engine/scene/Component.h"

class MessageResultOnline : public engine::Component {
public:
    void ShowMessageBox();
    void UpdateLanguages();
    void ButtonOkayClick();
    std::span<const engine::NamedMethod> NamedMethods() const override;
};
