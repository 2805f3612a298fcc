#pragma once
// The new-best-score page, shown at the end of a run that beat the best score: the title, the
// new best counting up, and the selected hero running in towards the camera. A tap (or the
// back key) goes on to the mystery-box page when the run picked up a box, else to the results.
//
// In a template the component sits on the page's child "MainCamera" (where the end of a run
// looks for it): { "type": "PageHighScore", "pointBeginHero": [x, y, z], "pointShowHero":
// [...], "angleBeginHero": [0, 180, 0], "speedMove": 4 }, next to a DialogBackKey naming
// TapToContinue, so the back key goes on as a tap does. The page root (the game state's
// containHighScore) holds the Labels "TextTitleHighScore", "TextTapToContinue" and
// "TextHighScore".
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Label;
}

class PageHighScore : public engine::Component {
public:
    glm::vec3 pointBeginHero{0, 0, 6};
    glm::vec3 pointShowHero{0, 0, 1.5f};
    glm::vec3 angleBeginHero{0, 180, 0};  // degrees
    float speedMove = 4;
    engine::Label* textTitleHighScore = nullptr;
    engine::Label* textTapToContinue = nullptr;
    engine::Label* textHighScore = nullptr;
    engine::GameObject* heroShow = nullptr;  // the hero on the page

    void Configure(engine::Params& params) override;
    void Awake() override;
    void Update() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void CallStart();
    void ChangeAllLanguage();
    void TapToContinue();

private:
    engine::GameObject& PageRoot() const;
    // Finds the labels; the end of a run may start the page before it first shows.
    void Bind();
    void CreateHero();
    bool bound_ = false;
};
