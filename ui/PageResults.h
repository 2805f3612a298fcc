#pragma once
// The results page: after a run it counts the run's score and coins up and shows the hero
// standing stunned; opened from the menu it shows the best score and the coins owned, the
// hero in its menu pose. Play starts the next run at once, Home goes back to the menu (the
// back key too). The page root is the game state's containAchievement; this component sits
// on its child "MainCamera", with the DialogBackKey that makes the back key press Home.
//
// Children by name, anywhere below the page root: "Keys", "Coins" (totals), "ScoreValue",
// "CoinValue" (the counters, each counting up with its EffectUpScore), "ScoreCaption",
// "PlayCaption", "HomeCaption"; buttons call ButtonPlayClick and ButtonGoHomeClick. The hero
// stands on "Stage" below the page root, a small scene of its own with the camera that shows
// it (on the page root itself when there is none). The boards below the totals are the
// ResultBoards of "Boards": every opening starts them anew. After a run that took coins the
// "ButtonDoubleCoin" (caption "DoubleCaption") blinks and calls DoubleCoins: a rewarded video
// watched to the end pays the run's coins once more, saved at once.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <span>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Label;
}
class ResultBoards;

class PageResults : public engine::Component {
public:
    engine::Label* textKey = nullptr;
    engine::Label* textCoin = nullptr;
    engine::Label* textHighScore = nullptr;
    engine::Label* textHighCoin = nullptr;
    engine::Label* textScore = nullptr;
    engine::Label* textPlay = nullptr;
    engine::Label* textGoHome = nullptr;
    glm::vec3 pointShowHero{0, 0, 0};  // where the hero stands on the stage
    glm::vec3 scaleShowHero{1, 1, 1};
    engine::GameObject* stage = nullptr;
    engine::GameObject* mainCharacter = nullptr;
    ResultBoards* boards = nullptr;  // the page's "Boards"
    engine::Button* doubleCoin = nullptr;
    engine::Label* textDoubleCoin = nullptr;
    glm::vec4 colorBlinkCoinA{1, 1, 1, 1}, colorBlinkCoinB{0.2f, 0.75f, 0.3f, 1};
    glm::vec4 colorBlinkTextA{0, 0, 0, 1}, colorBlinkTextB{1, 1, 1, 1};

    void Configure(engine::Params& params) override;
    void Awake() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Fills the page and starts its counters; called by whoever shows the page.
    void CallStart();
    void ChangeAllLanguage();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    // Asks for a rewarded video; CallReward pays when it was watched to the end.
    void DoubleCoins();
    void CallReward(bool rewarded);
    void BlinkDoubleCoin();
    void OnDisable() override;

private:
    void ShowHero(bool afterRun);
    // The button's look: colours A or B; interactable only while it offers the doubling.
    void PaintDoubleCoin(bool blinkColours);
    void OfferDoubleCoin(bool offered);
};

// Shows the results page in place of the page `from` and starts it.
void OpenResultsPage(engine::GameObject* from);
