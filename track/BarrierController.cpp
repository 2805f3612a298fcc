/*
 * Sets an obstacle up for one placement and then runs it through the physics steps. Configure
 * keeps the linked objects as paths and Awake turns them into pointers, so both come before
 * CallStart, which may use them. CallStart either hides the obstacle or sets startNow, and
 * FixedUpdate does nothing until that flag is set and the game is in play. Along z the obstacle's
 * position is taken as its middle, and smaller values are further towards and past the hero.
 */
#include "track/BarrierController.h"

#include <cmath>

#include "core/Modules.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"

namespace {

// An empty path gives null silently, since the link is optional; a path that finds nothing gives
// null with a warning.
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
    engine::ReadSoundName(params, "audioHorn", audioHorn);
    params.ReadOptional("percentPlay", percentPlay);
    params.ReadOptional("distancePlay", distancePlay);
    if (lengthBarrier < 0) params.Fail("lengthBarrier", "is negative");
    if (percentShow < 0 || percentShow > 100) params.Fail("percentShow", "is not between 0 and 100");
    if (percentPlay < 0 || percentPlay > 100) params.Fail("percentPlay", "is not between 0 and 100");
}

void BarrierController::Awake() {
    if (!objectOther) objectOther = Resolve(gameObject(), otherPath_, "objectOther");
    if (!listLights) listLights = Resolve(gameObject(), lightsPath_, "listLights");
}

void BarrierController::CallStart() {
    engine::GameObject& self = gameObject();
    if (Modules::gameGuide == "YES") return self.SetActive(false);
    // Half the length in front of the middle: at z 50 with length 20 the front is at 40.
    const float front = self.position().z - lengthBarrier * 0.5f;
    switch (Modules::statusGame) {
        case StatusGame::play: break;
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::flyScene:
            if (!BeyondTakeOff(front)) return self.SetActive(false);
            break;
        case StatusGame::bonusEffect:
            // While useBonus is set the take-off range is not tested, so the obstacle may show
            // inside it.
            if (!Modules::useBonus && !BeyondTakeOff(front)) return self.SetActive(false);
            break;
        default: return self.SetActive(false);
    }
    if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= 3.0f) return self.SetActive(false);
    // A percentShow of 0 never shows the obstacle, as no draw from 0 upwards is below it.
    if (engine::GameRandom().Range(0, 100) < percentShow) {
        // Undoes what an earlier placement left behind, so the lights are off and the horn can be
        // decided again.
        if (listLights) listLights->SetActive(false);
        statusPlay = false;
        startNow = true;
        return;
    }
    // Reached just when the draw is lost; the earlier returns hide the obstacle without starting
    // the alternative.
    StartAlternative(objectOther);
    self.SetActive(false);
}

void BarrierController::FixedUpdate() {
    if (!startNow || Modules::statusGame != StatusGame::play) return;
    engine::GameObject& self = gameObject();
    const float front = self.position().z - lengthBarrier * 0.5f;
    if (front <= Modules::rangeRunObj) self.Translate({0, 0, speedMove * Modules::speedGame});
    // Front plus length is the rear end, so this waits until the rear is rangeHireBack +
    // farMoreHide below zero.
    if (front <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) return self.SetActive(false);
    if (statusPlay || self.position().z > distancePlay) return;
    // Set before the hero and the draw are looked at, so a failed test also counts as the one
    // decision.
    statusPlay = true;
    const engine::GameObject* hero = Modules::mainCharacter;
    if (!hero) return;
    const glm::vec3 at = self.position();
    // Lanes are 5 apart; the slack keeps a hero a hair off its lane centre from hearing the
    // train of the next lane.
    constexpr float kLaneSlack = 0.01f;
    const bool inLaneAndLevel = std::abs(hero->position().y - at.y) < 7.0f &&
                                std::abs(hero->position().x - at.x) < 5.0f - kLaneSlack;
    if (!inLaneAndLevel || engine::GameRandom().Range(0, 100) >= percentPlay) return;
    if (!audioHorn.empty()) Modules::PlayAudioClipFree(engine::Sounds().Find(audioHorn), false);
    if (listLights) listLights->SetActive(true);
}
