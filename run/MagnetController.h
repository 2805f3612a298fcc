#pragma once
// Magnets on the models the hero wears. The magnet power-up's model pulls in every coin
// within its radius; the sneakers' and the hoverboard's models gather only the coins the hero
// has just jumped over in its own lane. A pulled coin is counted by its pull when it arrives,
// once: while pulled its trigger is off and a touch ignores it.
#include <vector>

#include "engine/scene/Component.h"

class MoveToMagnet;

enum class TypeMagnet : int { magnet = 0, sneaker = 1, hoverboard = 2 };

class MagnetController : public engine::Component {
public:
    float radiusMagnet = 10.0f;  // pull radius
    float speedMove = 0.1f;      // handed to each pull: distance per physics step
    float radiusEnd = 0.1f;      // handed to each pull: catch distance
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    float oldTime = 0;           // time of the last scan

    void Configure(engine::Params& params) override;
    // Scans for coins at most every 0.1 s (not once the run is over).
    void FixedUpdate() override;
    // The model goes (its power-up ended): its pulls end at their next step.
    void OnDisable() override;

private:
    friend class MoveToMagnet;
    bool Works() const;
    void Pull(engine::GameObject& coin, engine::GameObject& target);
    std::vector<MoveToMagnet*> pulls_;  // live pulls started here
};

// A coin on its way to a magnet, added at run time. It leaves its segment (so it no longer
// scrolls), flies at speedMove per physics step and is counted when it arrives; it is put
// back, reset and hidden when it arrives, when its target goes or when the run is over.
class MoveToMagnet : public engine::Component {
public:
    engine::GameObject* myMagnet = nullptr;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    engine::GameObject* oldParent = nullptr;

    void Awake() override;
    void FixedUpdate() override;
    // Ends the pull: the coin goes back under its old parent, reset and hidden (an arrival
    // counts it first; an ended flight or a reset does not).
    void EndPull();

private:
    friend class MagnetController;
    bool finished_ = false;
    MagnetController* source_ = nullptr;  // cleared when the magnet goes first
};
