#pragma once
// The mystery-box page as it stands in this version: boxes cannot be opened yet, so the page
// says so, shows how many were picked up, and a tap (or the back key) goes on to the page the
// boxes were opened from: the results page ("ShowAchievement") or the shop ("ShopItems").
// The page root is the game state's containOpenBox; this component sits on its child
// "MainCamera", with the DialogBackKey that makes the back key tap.
//
// Children by name, anywhere below the page root: "Boxes" (label: boxes picked up),
// "Keys", "Coins" (totals), "Status" (the tap prompt); the full-page button calls TapScene.
#include <span>

#include "engine/scene/Component.h"

namespace engine {
class Label;
}

class PageOpenBox : public engine::Component {
public:
    engine::Label* textBox = nullptr;
    engine::Label* textKey = nullptr;
    engine::Label* textCoin = nullptr;
    engine::Label* textStatus = nullptr;
    engine::Label* textNote = nullptr;  // "NoteText": the box page's note

    void Awake() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void CallStart();
    void TapScene();
};
