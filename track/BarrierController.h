#pragma once
// An obstacle's set-up on a placed segment: whether it shows this time (or gives way to an
// alternative object), and the arming of obstacles that drive towards the hero on their own.
// Every clearable obstacle's root carries one, moving or not, so clearing can disarm it.
#include <string>

#include "track/SegmentPiece.h"

class BarrierController : public SegmentPiece {
public:
    float lengthBarrier = 0;     // length along the track
    int percentShow = 100;       // chance that the obstacle shows at set-up
    float speedMove = 0;         // own motion along z per physics step, times speedGame
    engine::GameObject* objectOther = nullptr;  // shown instead when the obstacle is not
    float farMoreHide = 0;       // extra distance behind the hero before it hides
    engine::GameObject* listLights = nullptr;   // lights switched on with the horn
    std::string audioHorn;       // clip name of the horn; empty for none
    int percentPlay = 100;       // chance that horn and lights fire
    float distancePlay = 70;     // z at or below which the horn is considered, once
    bool statusPlay = false;     // the horn decision has been taken
    bool startNow = false;       // armed and moving

    void Configure(engine::Params& params) override;
    void Awake() override;
    // While armed and the run is under way: drives the obstacle along the track once its
    // front is within rangeRunObj, hides it once it is far enough behind the hero, and the
    // first time it comes within distancePlay decides once whether to sound the horn and
    // switch on the lights (only when the hero is in its lane and at its level).
    void FixedUpdate() override;

    // Decides whether the obstacle shows for this placement and arms it; hides it when the
    // game is not running, during the guide, inside the take-off range, or during a flight
    // for short obstacles.
    void CallStart() override;
    // Disarms (the obstacle was cleared by the hoverboard or a revival).
    void ResetBarrier() { startNow = false; }

private:
    std::string otherPath_, lightsPath_;
};
