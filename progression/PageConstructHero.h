#pragma once
// The characters page: the heroes and the boards of the catalogue in two tabs, each a list
// built one entry per physics step, a turning 3D preview of the hero (and of the hero riding
// the chosen board) on the hero layer of a small stage of its own, far from the track, whose
// camera draws it under the page, and the buy/select
// button. Buying takes the catalogue's price (never the button's text); selecting an owned
// hero or board is free. A selection is saved at once and, through statusGame over, rebuilds
// the menu scene when the player leaves.
//
// The page root is the game state's containHeroConstruct; this component sits on its child
// "MainCamera". Children by name, anywhere below the page root: "Keys", "Coins",
// "HighScore", "panelBuyHero", "panelBuySkis", "ContentHero", "ContentSkis" (the lists'
// scroll contents, each the child of a ScrollView; the entries are built in code), "ValueHero",
// "ValueSkis" (button captions), "NoteHero", "NoteSkis", "SaleHero", "SaleSkis", "Stage"
// (the preview's scene, with its camera), and the caption labels named like the fields.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <string>
#include <vector>

#include "core/ModulesTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Label;
class ScrollView;
} // namespace engine

class PageConstructHero : public engine::Component {
public:
    // What each tab keeps: its list, its detail and its button.
    struct Tab {
        engine::GameObject* panel = nullptr;
        engine::GameObject* content = nullptr;   // the list's scroll content
        engine::Label* textValue = nullptr;      // the buy/select button's caption
        engine::Label* textNote = nullptr;       // the description card
        engine::Image* iconSale = nullptr;
        std::string codeChoose = "001";          // looked at
        int indexChoose = -1;                    // its catalogue index; -1 when not in it
        bool mesLoadList = false;                // the list is being built
        std::size_t runLoadList = 0;             // next entry to build
        bool showError = false;
        std::string valueOriginButBuy = "10000";
        glm::vec4 colorOriginButBuy{1, 1, 1, 1};
        FloatList valueScroll;                   // horizontal scroll position per catalogue index
    };

    engine::Label* textKey = nullptr;
    engine::Label* textCoin = nullptr;
    engine::Label* textHighScore = nullptr;
    Tab hero, skis;
    engine::GameObject* stage = nullptr;
    engine::GameObject* stageCamera = nullptr;  // the stage's "StageCamera"
    glm::vec3 pointShowHero{0, 0, 0}, scaleShowHero{1, 1, 1};
    glm::vec3 pointShowSkis{0, 0.3f, 0}, scaleShowSkis{1, 1, 1};
    float turnSpeed = 40;  // degrees per second the preview turns
    glm::vec4 colorError{0.9f, 0.12f, 0.12f, 1};
    engine::GameObject* heroChooseShow = nullptr;  // the preview

    void Configure(engine::Params& params) override;
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void CallStart();
    void ChangeAllLanguage();
    void ButtonBuyHeroClick(bool playAudio);
    void ButtonBuySkisClick(bool playAudio);
    void ButtonHeroClick(const std::string& codeHero);
    void ButtonSkisClick(const std::string& codeSkis);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void ResetValueOriginHero();
    void ResetValueOriginSkis();
    void LoadHeroChoose();
    void LoadSkisChoose();

private:
    engine::GameObject& PageRoot() const;
    void FaceReadingDirection();
    void LoadList(Tab& tab);
    void BuildEntry(Tab& tab, bool heroes);
    void ResetButtonList(Tab& tab);
    void ShowValue(Tab& tab, float cost, const std::string& code, const StringList& unlocked, const std::string& inUse);
    void BuyOrSelect(Tab& tab, bool heroes);
    void ResetValueOrigin(Tab& tab);

    float cameraSide_ = 0;  // the stage camera's x as the page file places it, left to right
};
