/*
 * Runs a dialog that offers a rewarded video once a cooldown has passed, and pays the reward when
 * the video completes. ShowMessageBox prepares the labels and starts a one-second timer on
 * UpdateTime, which compares the saved time with the clock and sets allowClick, the bar and the
 * status. ButtonViewAdsClick restarts the cooldown and notes the reward in
 * Modules::itemBonusViewAds, which RewardKeysSkis reads when the video reports back.
 */
#include "progression/CooldownReward.h"

#include <algorithm>
#include <cmath>

#include "core/Modules.h"
#include "core/SaturatingAdd.h"
#include "core/SlotHelpers.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Widgets.h"
#include "progression/PageParts.h"
#include "services/ADSController.h"

namespace {

// A whole number from the nearest integers of a range, the upper end excluded.
int DrawWhole(FloatPair range) {
    // A range of (1, 3) draws 1 or 2. Both ends are rounded first, so 2.6 counts as 3.
    return engine::GameRandom().Range(static_cast<int>(std::nearbyint(range.x)), static_cast<int>(std::nearbyint(range.y)));
}

} // namespace

void RewardKeysSkis() {
    if (Modules::itemBonusViewAds == "Skis") {
        Modules::totalSkis = std::min(SaturatingAdd(Modules::totalSkis, DrawWhole(Modules::numberSkisBonus)), Modules::maxHoverboard);
        Modules::SaveSkis();
    } else if (Modules::itemBonusViewAds == "Key") {
        Modules::totalKey = SaturatingAdd(Modules::totalKey, DrawWhole(Modules::numberKeyBonus));
        Modules::SaveKey();
    }
}

void CooldownReward::Configure(engine::Params& params) {
    params.Read("reward", reward);
    params.ReadOptional("secondsCooldown", secondsCooldown);
    if (params.ok() && reward != "Key" && reward != "Skis") params.Fail("reward", "is not \"Key\" or \"Skis\"");
    // At least 1, because UpdateTime divides by it.
    if (params.ok() && secondsCooldown < 1) params.Fail("secondsCooldown", "is not a count of seconds above 0");
}

void CooldownReward::FindParts() {
    // Looked up when the dialog is prepared: the main page prepares it before it first shows.
    engine::GameObject* self = &gameObject();
    textTitle_ = slots::ChildLabel(self, "Title");
    textInfo_ = slots::ChildLabel(self, "Info");
    textStatus_ = slots::ChildLabel(self, "Status");
    runProgress_ = slots::ChildImage(self, "Progress");
}

std::span<const engine::NamedMethod> CooldownReward::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&CooldownReward::ShowMessageBox>("ShowMessageBox"),
        engine::Named<&CooldownReward::UpdateTime>("UpdateTime"),
        engine::Named<&CooldownReward::ButtonViewAdsClick>("ButtonViewAdsClick"),
        engine::Named<&CooldownReward::ButtonCloseClick>("ButtonCloseClick"),
    };
    return methods;
}

void CooldownReward::ShowMessageBox() {
    FindParts();
    const bool keys = reward == "Key";
    page_steps::SetCaption(textTitle_, keys ? "menuGetKeys" : "menuGetHoverboard", 'A');
    page_steps::SetCaption(textInfo_, keys ? "menuNoteKeys" : "menuNoteHoverboard", 'B');
    page_steps::SetCaption(slots::ChildLabel(&gameObject(), "CloseCaption"), "otherClose", 'A');
    videoAsked_ = false;
    // Drops the timer of an earlier opening, so a dialog opened twice does not tick twice a
    // second.
    CancelInvoke();
    // Called directly as well, since the timer's first tick is a second away and the bar would be
    // out of date until then.
    UpdateTime();
    InvokeRepeating("UpdateTime", 1.0f, 1.0f);
}

void CooldownReward::UpdateTime() {
    const double elapsed = engine::SecondsBetween(Modules::LoadOldDateTime(SavedTime()), engine::Now());
    if (elapsed < 0) {
        // The clock was set back past the last reward: the wait starts again from now.
        engine::log::Info("free {}: the clock is earlier than the last reward; the cooldown restarts", reward);
        Modules::SaveNewDateTime(SavedTime());
        // The second pass reads the time just saved, so the elapsed time starts again near 0.
        return UpdateTime();
    }
    // After 6 of 15 seconds the share is 0.4 and the press is refused; after 20 it is 1.33, which
    // allows it, with the bar held at 1.
    const double share = elapsed / secondsCooldown;
    allowClick = share >= 1;
    if (runProgress_) runProgress_->fillAmount = static_cast<float>(std::min(share, 1.0));
    const char* status = allowClick ? "menuClickView" : "menuPleaseWait";
    // Replaces either status, but only if a video was asked for since this opening; an older error
    // is not shown.
    if (videoAsked_ && ADSController::Instance().rewardState == AdsState::Error) status = "menuVideoNotReady";
    page_steps::SetCaption(textStatus_, status, 'A');
}

void CooldownReward::ButtonViewAdsClick() {
    page_steps::ButtonSound();
    if (!allowClick) return;
    Modules::SaveNewDateTime(SavedTime());  // the cooldown restarts now, watched or not
    // Set before the request, because the callback pays whatever this names.
    Modules::itemBonusViewAds = reward;
    videoAsked_ = true;
    // The callback captures nothing of the dialog, so it can pay without the dialog being there.
    ADSController::Instance().RequestRewardBasedVideo(true, [](bool completed) {
        if (completed) RewardKeysSkis();
    });
    // Empties the bar and blocks a second press at once instead of at the next tick.
    UpdateTime();
}

void CooldownReward::ButtonCloseClick() {
    page_steps::ButtonSound();
    CancelInvoke();
    slots::FireTrigger(&gameObject(), "TriClose");
}
