#pragma once
// The buy button of a single-use row. Its price is a number in the page's content, and the
// price label is written from it: the price paid is that number, never the label's text (an
// empty or edited label would otherwise sell for nothing).
//
// A purchase checks the coins first, then the cap; either failure shows its message in red
// on the row's status line for 1 s and spends nothing. The mystery box is paid and opened at
// once on the mystery-box page, which comes back to the shop. Everything bought is saved
// before the next frame.
//
// It sits on the row's button, a child of the row (the BuyItemController's object). Children
// of the row by name: "Price", "Note"; of the page root: "Coins".
#include <glm/vec4.hpp>

#include <span>

#include "engine/scene/Component.h"

namespace engine {
class Label;
} // namespace engine

class ButtonBuyItem : public engine::Component {
public:
    int codeItem = 2;
    int price = 0;                       // coins, from content
    engine::Label* textCost = nullptr;
    engine::Label* textNote = nullptr;
    engine::Label* textCoin = nullptr;   // the page's coin counter
    glm::vec4 colorNotCoin{0.9f, 0.12f, 0.12f, 1};
    glm::vec4 originColorNote{1, 1, 1, 1};  // the note's own colour, taken at the first frame

    void Configure(engine::Params& params) override;
    void Awake() override;
    void Start() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void ButtonClick();
    // The row's status line back to normal after an error.
    void ReturnValueTotal();

private:
    void ShowError(const char* key);
};
