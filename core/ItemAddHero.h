#pragma once
// Where an item model (shoes, magnet, jetpack, hoverbike, board) sits on each character body.
// Every attachable item template carries one ItemAddHero; Modules::SetModelUseItem reads it.
//
// In a template the records are given field by field, one list entry per record:
//   { "type": "ItemAddHero", "codeBody": ["001", "002"], "nameBoneAdd": ["FootL", "FootL"],
//     "localPoint": [[0, 0.1, 0], [0, 0.12, 0]], "localAngle": [[0, 0, 0], [0, 0, 0]],
//     "localScale": [[1, 1, 1], [1.1, 1.1, 1.1]] }
#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/scene/Component.h"

struct SetupItemBody {
    std::string codeBody;     // the character body the record applies to
    std::string nameBoneAdd;  // the bone the item is attached to
    glm::vec3 localPoint{0};
    glm::vec3 localAngle{0};  // Euler degrees
    glm::vec3 localScale{1};  // multiplies the copy's scale when auto-scaling is asked for
};

class ItemAddHero : public engine::Component {
public:
    std::vector<SetupItemBody> setupItem;

    void Configure(engine::Params& params) override;
};

// Makes the game-state components known to object templates; start-up calls it once.
void RegisterCoreComponents();
