#pragma once
// The buy button of an upgrade row. The price is the row's rule for its next level, and the
// price label shows the same number; the label's text is never read back.
//
// The coin check comes before the level check, so a player short of coins at the top level
// is told about the coins. An error hides the level bar and shows its message in red for 1 s;
// nothing is spent. A level bought is saved at once and the row shows the next price.
//
// It sits on the row's button, a child of the row (the UpgradesController's object).
#include <glm/vec4.hpp>

#include <span>

#include "engine/scene/Component.h"

namespace engine {
class Label;
} // namespace engine
class UpgradesController;

class ButtonUpgradesItem : public engine::Component {
public:
    UpgradesController* row = nullptr;
    engine::GameObject* progressBox = nullptr;  // the level bar's object
    engine::Label* textNote = nullptr;
    engine::Label* textCoin = nullptr;          // the page's coin counter
    glm::vec4 colorError{0.9f, 0.12f, 0.12f, 1};
    glm::vec4 originColorNote{1, 1, 1, 1};      // the note's own colour, taken at the first frame

    void Configure(engine::Params& params) override;
    void Awake() override;
    void Start() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void ButtonClick();
    void ReturnValueTotal();

private:
    void ShowError(const char* key);
};
