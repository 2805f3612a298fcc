/*
 * Reads a trap's timings and speeds, finds the object it moves and puts the trap back to its
 * starting state whenever it is enabled. OnEnable relies on Awake having stored the authored
 * position first.
 */
#include "run/BonusRoadDown.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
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
    // Accepts 2 to 5 or 3 to 3 and rejects 5 to 2 or a negative start. Written as a negated test,
    // it also rejects NaN.
    if (!(timeFall.x >= 0 && timeFall.y >= timeFall.x)) params.Fail("timeFall", "is not a range of seconds");
    if (percentPlay < 0 || percentPlay > 100) params.Fail("percentPlay", "is not between 0 and 100");
}

void BonusRoadDown::Awake() {
    if (!parentTran && !parentPath_.empty()) {
        parentTran = FindByPath(gameObject(), parentPath_);
        if (!parentTran)
            engine::log::Warn("trap '{}': parentTran '{}' names no object", gameObject().name(), parentPath_);
    }
    // Taken once, before the trap has run, so that OnEnable can return to it however far the
    // object has moved since.
    if (parentTran) authoredPoint_ = parentTran->localPosition();
}

void BonusRoadDown::OnEnable() {
    statusRun = false;
    // A StartTrap still pending from the last use would otherwise set off the trap that has just
    // been reset.
    CancelInvoke("StartTrap");
    runStart = runEnd = runTrap = 0;
    startRunStart = startRunEnd = startRunTrap = false;
    if (parentTran) parentTran->SetLocalPosition(authoredPoint_);
}
