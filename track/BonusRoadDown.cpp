/*
 * Runs a trap as a chain of timed phases that move one piece of road. A winning contact starts the
 * dip, Update passes from the dip to the spring back, and a named, delayed call to StartTrap
 * begins the drop. One flag marks the phase in progress, and none is set during the pause before
 * the drop. OnEnable clears the chain and restores the position that Awake recorded.
 */
#include "track/BonusRoadDown.h"

#include "core/LayerNames.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Params.h"
#include "track/SegmentPiece.h"

void BonusRoadDown::Configure(engine::Params& params) {
    params.ReadOptional("parentTran", parentPath_);
    params.ReadOptional("timeFall", timeFall);
    params.ReadOptional("timeDownStart", timeDownStart);
    params.ReadOptional("timeDownEnd", timeDownEnd);
    params.ReadOptional("timeDownTrap", timeDownTrap);
    params.ReadOptional("speedDownStart", speedDownStart);
    params.ReadOptional("speedDownEnd", speedDownEnd);
    params.ReadOptional("speedDownTrap", speedDownTrap);
    params.ReadOptional("percentPlay", percentPlay);
    // Written as a negated condition so that a NaN is rejected too, since comparisons with it are
    // false.
    if (!(timeFall.x >= 0 && timeFall.y >= timeFall.x)) params.Fail("timeFall", "is not a range of seconds");
    if (percentPlay < 0 || percentPlay > 100) params.Fail("percentPlay", "is not between 0 and 100");
}

void BonusRoadDown::Awake() {
    if (!parentTran && !parentPath_.empty()) {
        parentTran = FindByPath(gameObject(), parentPath_);
        if (!parentTran)
            engine::log::Warn("trap '{}': parentTran '{}' names no object", gameObject().name(), parentPath_);
    }
    if (parentTran) authoredPoint_ = parentTran->localPosition();
}

void BonusRoadDown::OnEnable() {
    statusRun = false;
    // A drop still scheduled from the last use would otherwise pull down the piece that was just
    // put back.
    CancelInvoke("StartTrap");
    runStart = runEnd = runTrap = 0;
    startRunStart = startRunEnd = startRunTrap = false;
    if (parentTran) parentTran->SetLocalPosition(authoredPoint_);
}

void BonusRoadDown::OnCollisionEnter(const engine::Collision& collision) {
    if (statusRun) return;
    // The draw comes before the layer test: every contact while idle uses one.
    if (engine::GameRandom().Range(0, 100) >= percentPlay) return;
    if (!collision.other || collision.other->layer() != engine::NameToLayer(layer_names::kHero)) return;
    statusRun = true;
    runStart = 0;
    startRunStart = true;
}

void BonusRoadDown::Update() {
    const float dt = engine::Time().deltaTime;
    const auto lower = [&](float by) {
        if (parentTran) parentTran->SetLocalPosition(parentTran->localPosition() - glm::vec3(0, by, 0));
    };
    if (startRunStart) {
        // The time is tested before moving, so the frame that changes phase moves nothing. With
        // the defaults the dip covers about 16 * 0.2 = 3.2 units and the spring back 8 * 0.4 =
        // 3.2, which returns the piece roughly to its start.
        if (runStart >= timeDownStart) {
            startRunStart = false;
            runEnd = 0;
            startRunEnd = true;
        } else {
            lower(speedDownStart * dt);
            runStart += dt;
        }
    } else if (startRunEnd) {
        if (runEnd >= timeDownEnd) {
            startRunEnd = false;
            Invoke("StartTrap", engine::GameRandom().Range(timeFall.x, timeFall.y));
        } else {
            // A negative amount raises the piece.
            lower(-speedDownEnd * dt);
            runEnd += dt;
        }
    } else if (startRunTrap) {
        if (runTrap < timeDownTrap) {
            lower(speedDownTrap * dt);
            runTrap += dt;
        } else {
            // The piece stays down, and statusRun stays set, so a new contact cannot restart it.
            startRunTrap = false;
        }
    }
}

std::span<const engine::NamedMethod> BonusRoadDown::NamedMethods() const {
    // The text must match the name given to Invoke and CancelInvoke.
    static const engine::NamedMethod methods[] = {engine::Named<&BonusRoadDown::StartTrap>("StartTrap")};
    return methods;
}

void BonusRoadDown::StartTrap() {
    runTrap = 0;
    startRunTrap = true;
}
