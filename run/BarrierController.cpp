/*
 * Decides whether a barrier stays when its piece of track is set up. Configure stores paths, Awake
 * turns them into objects, and CallStart then checks the game state and draws against percentShow.
 * A barrier that loses the draw hides itself and shows objectOther in its place; one ruled out by
 * the game state hides with no replacement.
 */
#include "run/BarrierController.h"

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"

namespace {

// An empty path means the field is not used and gives null silently; a path that finds nothing
// gives null with a warning. Users of the result must accept null in both cases.
engine::GameObject* Resolve(engine::GameObject& self, const std::string& path, std::string_view field) {
    if (path.empty()) return nullptr;
    engine::GameObject* found = FindByPath(self, path);
    if (!found) engine::log::Warn("barrier '{}': {} '{}' names no object", self.name(), field, path);
    return found;
}

// Obstacles are only set up ahead of the hero while the run is not under way.
bool BeyondTakeOff(float front) { return front > Modules::rangeTakeOff; }

} // namespace

void BarrierController::Configure(engine::Params& params) {
    params.ReadOptional("lengthBarrier", lengthBarrier);
    params.ReadOptional("percentShow", percentShow);
    params.ReadOptional("speedMove", speedMove);
    params.ReadOptional("objectOther", otherPath_);
    params.ReadOptional("farMoreHide", farMoreHide);
    params.ReadOptional("listLights", lightsPath_);
    params.ReadOptional("audioHorn", audioHorn);
    params.ReadOptional("percentPlay", percentPlay);
    params.ReadOptional("distancePlay", distancePlay);
    if (lengthBarrier < 0) params.Fail("lengthBarrier", "is negative");
    if (percentShow < 0 || percentShow > 100) params.Fail("percentShow", "is not between 0 and 100");
    if (percentPlay < 0 || percentPlay > 100) params.Fail("percentPlay", "is not between 0 and 100");
}

void BarrierController::Awake() {
    // An object assigned before Awake is kept, and the path is then ignored.
    if (!objectOther) objectOther = Resolve(gameObject(), otherPath_, "objectOther");
    if (!listLights) listLights = Resolve(gameObject(), lightsPath_, "listLights");
}

void BarrierController::CallStart() {
    engine::GameObject& self = gameObject();
    if (Modules::gameGuide == "YES") return self.SetActive(false);
    // The edge nearer the start, taking the position as the barrier's middle: at z 50 with length
    // 6 it is 47. Testing the middle instead would let a long barrier reach back into the take-off
    // range.
    const float front = self.position().z - lengthBarrier * 0.5f;
    switch (Modules::statusGame) {
        case StatusGame::play: break;
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::flyScene:
            if (!BeyondTakeOff(front)) return self.SetActive(false);
            break;
        // With a bonus in use the barrier may stand anywhere; without one it has to lie beyond the
        // take-off range, as before the run.
        case StatusGame::bonusEffect:
            if (!Modules::useBonus && !BeyondTakeOff(front)) return self.SetActive(false);
            break;
        default: return self.SetActive(false);
    }
    // During a rocket or cable ride, barriers up to 3 units long are left out, and longer ones
    // still go on to the draw.
    if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= 3.0f) return self.SetActive(false);
    // The draw starts at 0, so a percentShow of 0 never keeps the barrier.
    if (engine::GameRandom().Range(0, 100) < percentShow) {
        // Lights and play state are put back, so a barrier that is set up again does not carry
        // over its last use.
        if (listLights) listLights->SetActive(false);
        statusPlay = false;
        startNow = true;
        return;
    }
    ShowOther();
    self.SetActive(false);
}

void BarrierController::ShowOther() {
    if (!objectOther) return;
    objectOther->SetActive(true);
    // If objectOther is itself a piece, only it is started; otherwise it is treated as a group,
    // and each direct child is shown and, if it is a piece, started.
    if (auto* piece = objectOther->GetComponent<SegmentPiece>()) return piece->CallStart();
    for (engine::GameObject* child : objectOther->children()) {
        child->SetActive(true);
        if (auto* piece = child->GetComponent<SegmentPiece>()) piece->CallStart();
    }
}
