#pragma once
// The hoverboard's small parts. SkisController is a board's catalogue entry, on each board
// template (the board worn under the feet is a copy of it). PlaySparksSkis, on each board too,
// throws sparks off the one edge that grinds along a wall. CheckUseSkis, on the hero, shows
// the spare board on the hero's back exactly while none is ridden and one is in stock.
//
//   { "type": "SkisController", "idSkis": "003", "costSkis": 12000, "noteSkis": 2 }
//   { "type": "PlaySparksSkis", "parLeft": "SparksLeft", "parRight": "SparksRight" }
//   { "type": "CheckUseSkis", "boneControllSkis": "Root", "backBone": "Spine", "spareMesh": "board_001",
//     "sparePoint": [0, 0.1, -0.42], "spareAngle": [90, 0, 0] }
// The figure's bones are made at run time, so the spare board is made on the back bone then.
#include <glm/vec3.hpp>

#include <string>

#include "engine/scene/Component.h"

class SkisController : public engine::Component {
public:
    std::string idSkis = "001";
    float costSkis = 10000;
    int noteSkis = 0;     // index of the board's description text
    std::string iconSale;  // optional badge picture

    void Configure(engine::Params& params) override;
};

// parLeft and parRight name the board's children that hold the two edges' particle effects.
class PlaySparksSkis : public engine::Component {
public:
    engine::GameObject* parLeft = nullptr;
    engine::GameObject* parRight = nullptr;

    void Configure(engine::Params& params) override;
    // Restarts the sparks of one edge: the left one when `leftSide`, else the right one.
    void PlayParticle(bool leftSide);

private:
    std::string leftName_, rightName_;
};

class CheckUseSkis : public engine::Component {
public:
    engine::GameObject* boneControllSkis = nullptr;  // the bone the ridden board hangs from
    engine::GameObject* meshShowSkis = nullptr;      // the spare board on the back

    void Configure(engine::Params& params) override;
    void Start() override;
    void FixedUpdate() override;

private:
    std::string boneName_ = "Root", backBone_ = "Spine", spareMesh_;
    glm::vec3 sparePoint_{0}, spareAngle_{0};
};
