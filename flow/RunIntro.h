#pragma once
// The opening of a run, between the tap to play and control: StartMainGame puts the game in
// "start", sets the hero at its show point and plays its surprised clip while hero and
// chaser move to their places (7.5 units a second; the chaser once the hero has reached its
// place, back beside the lane first, so it never walks between the camera and the hero); when
// the clip has played, the run is
// handed over to "play": the hero and chaser restart for the run, the item buttons appear,
// and either the first-run guide begins or the mission and challenge banners show.
//
// It sits on the main page's object; the page's play transition calls StartMainGame, and at
// the end the page takes the run over (its run layer, item buttons, score target, banners).
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

class RunIntro : public engine::Component {
public:
    static constexpr float kMoveSpeed = 7.5f;  // units a second
    bool mesAniStart = false;                  // the intro is running
    float timeAniStart = 1.0f;                 // its length: the hero's surprised clip
    float runTimeAniStart = 0;
    glm::vec3 pointHeroTarget{0};
    glm::vec3 pointEnemyLeftTarget{0};

    void StartMainGame();
    void Update() override;

private:
    void FinishIntro();
};
