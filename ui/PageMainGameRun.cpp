// The main page during a run: the hand-over from the intro, the in-run item buttons, the
// mission and challenge banners, the score target, and the counters of keys and boards.
#include <cctype>
#include <vector>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/widgets/Widgets.h"
#include "online/WebPicture.h"
#include "progression/Missions.h"
#include "run/HeroController.h"
#include "ui/ButtonItemBuy.h"
#include "ui/PageMainGame.h"
#include "ui/PageMainGameParts.h"
#include "ui/RunPanels.h"

namespace {

std::string UpperCase(std::string text) {
    // The cast to unsigned char matters: where char is signed, bytes of accented letters are
    // negative, and std::toupper is undefined for such values. The change is made byte by byte, so
    // the length of the text stays the same.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void PageMainGame::ShowRunLayer() {
    slots::SetShown(containUIPlay, true);
    // A race cannot be paused: its button shows its disabled look.
    if (auto* button = buttonPause ? buttonPause->GetComponent<engine::Button>() : nullptr)
        button->interactable = !Modules::startViewOnline;
}

// Offers the items the player owns, stacked from the bottom without a gap: with both owned, the
// head start sits at y 0 and the score booster at y 120; without a head start the booster takes y
// 0.
void PageMainGame::CreateButtonItemBuys() {
    float slotY = 0;
    if (Modules::totalHeadStart >= 1) {
        CallButtonItemBuy(0, slotY, Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
        slotY = 120;
    }
    if (Modules::totalScoreBooster >= 1)
        CallButtonItemBuy(0, slotY, Modules::iconScoreBooster, Modules::totalScoreBooster, "scoreBooster");
    RunPanels::SetAllowHoverbike(false);
}

void PageMainGame::CallButtonItemBuy(float pointX, float pointY, const SpriteName& icon, int count,
                                     const std::string& code) {
    if (!panelShowBuyItems || !containButtonBuy) return;
    engine::GameObject* button = scene().Instantiate(*panelShowBuyItems, containButtonBuy);
    button->SetLocalPosition({pointX, pointY, 0});
    button->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // The copy learns here which item it stands for; the template itself serves both items.
    if (auto* item = button->GetComponent<ButtonItemBuy>()) item->codeItem = code;
    if (engine::Image* image = slots::ChildImage(button, "Icon")) image->sprite = icon;
    if (engine::Label* number = slots::ChildLabel(button, "Number")) number->text = std::to_string(count);
    slots::FireTrigger(button, "TriOpen");
}

// Clicks the item button with the smallest y. With both items offered, that is the head start at 0
// rather than the booster at 120. When two buttons share a height, the earlier child wins, because
// the comparison is strict.
void PageMainGame::PressLowestItemButton() {
    if (!containButtonBuy) return;
    engine::Button* lowest = nullptr;
    float lowestY = 0;
    for (engine::GameObject* child : containButtonBuy->children()) {
        auto* button = child->GetComponent<engine::Button>();
        // Buttons marked destroyed are passed over, so one that ReCreateButtonItemBuys has just
        // discarded cannot be clicked in place of its successor.
        if (child->IsDestroyed() || !child->activeSelf() || !button || !child->GetComponent<ButtonItemBuy>()) continue;
        if (!lowest || child->localPosition().y < lowestY) lowest = button, lowestY = child->localPosition().y;
    }
    if (lowest) lowest->Click();
}

void PageMainGame::ReCreateButtonItemBuys() {
    // The loop walks a copy of the child list, so a change to the real list during Destroy cannot
    // upset the iteration.
    if (containButtonBuy)
        for (engine::GameObject* child : std::vector<engine::GameObject*>(containButtonBuy->children())) scene().Destroy(child);
    CreateButtonItemBuys();
}

void PageMainGame::ShowMissionsChallenge() {
    if (!Modules::dataMissionsUse.empty()) {
        // The values are refreshed before the panel is shown, so it does not appear with those of
        // an earlier run.
        UpdateValueMissions();
        slots::SetShown(panelMissions, true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        UpdateValueChallenge();
        slots::SetShown(panelChallenge, true);
        // The method is scheduled by its name, so this text must keep the same spelling as the
        // method. The challenge banner goes after two seconds; the missions panel gets no such
        // timer here.
        Invoke("AudoHideChallenge", 2.0f);
    }
}

void PageMainGame::AudoHideChallenge() { slots::SetShown(panelChallenge, false); }

void PageMainGame::HideBonusPanel() { slots::SetShown(panelBonus, false); }

void PageMainGame::HideCarPolice() { slots::SetShown(carPolice, false); }

// ---- the score target ----

void PageMainGame::CheckAvatarEnemy() {
    // A race shows its opponent at once: it has no use for the friends' scores.
    if (!Modules::startViewOnline && Modules::fbHighScore.empty() && Runtime < maxTime) {
        // Waits for the friends' scores by calling itself again each second. With maxTime at 3
        // there are three waits, and the fourth call goes on without scores.
        ++Runtime;
        Invoke("CheckAvatarEnemy", 1.0f);
        return;
    }
    // Cleared for the next run, which would otherwise start with its waiting time used up.
    Runtime = 0;
    UpdateAvatarEnemy();
}

void PageMainGame::UpdateAvatarEnemy() {
    if (Modules::startViewOnline) {
        slots::SetShown(panelViewEnemy, true);
        slots::CallOn(panelViewEnemy, "ResetView");
    } else {
        slots::SetShown(panelHighScoreNow, true);
    }
    // The player's own best score is the target unless a friend's score replaces it below. This
    // assignment has to come before that one.
    Modules::totalScoreNow = Modules::totalScore;
    engine::Image* avatar = slots::ChildImage(panelHighScoreNow, "Avatar");
    engine::Label* caption = slots::ChildLabel(panelHighScoreNow, "TextHighScore");
    // Without friends' scores the panel shows the player's own picture and name, or the
    // placeholder and a general caption when no picture has been loaded.
    if (Modules::fbHighScore.empty()) {
        const bool ownAvatar = !Modules::fbMyAvatar.empty();
        if (avatar) avatar->sprite = ownAvatar ? Modules::fbMyAvatar : Modules::iconAvatarNull;
        if (caption) caption->text = ownAvatar ? UpperCase(Modules::fbName) : languages::LocalText("playHighScore");
    } else {
        if (avatar && !Modules::fbAvatarEnemy.empty()) {
            // The placeholder covers the time until the friend's picture has loaded, so the
            // previous opponent's picture does not linger.
            avatar->sprite = Modules::iconAvatarNull;
            LoadPictureOn(&avatar->gameObject(), Modules::fbAvatarEnemy.back());
        }
        if (caption && !Modules::fbNameEnemy.empty()) caption->text = UpperCase(Modules::fbNameEnemy.back());
        // The opponent is the last entry of the score, name and picture lists, so the three must
        // stay in step at their ends. Names and pictures are tested for being empty on their own,
        // since calling back() on an empty list is undefined.
        Modules::totalScoreNow = Modules::fbHighScore.back();
    }
    // The best score to beat, counted down by the track as the run scores.
    page_parts::SetText(textHighScore, std::to_string(static_cast<long long>(Modules::totalScoreNow)));
}

// ---- counters ----

void PageMainGame::EffectAddSkisKeys() {
    // Outside the menu the old values are left untouched, so a gain made there is still shown by
    // the first call in the menu. For example, 3 boards before and 5 now give an effect of 2, and
    // the label changes to 5 after 0.3 seconds.
    if (Modules::statusGame != StatusGame::menu) return;
    if (Modules::totalSkis != oldValueSkis) {
        RunPanels::ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis, glm::vec3(0), parentSkis, 0.3f);
        Invoke("UpdateNewTotalSkis", 0.3f);
        // Taken over at once and not with the delayed label, so a second call within the 0.3
        // seconds does not show the same gain again.
        oldValueSkis = Modules::totalSkis;
    }
    if (Modules::totalKey != oldValueKeys) {
        RunPanels::ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys, glm::vec3(0), parentKey, 0.3f);
        Invoke("UpdateNewTotalKey", 0.3f);
        oldValueKeys = Modules::totalKey;
    }
}

// Reads the total when the delay is over, so after two quick changes the label shows the latest
// value.
void PageMainGame::UpdateNewTotalSkis() { page_parts::SetText(textSkis, std::to_string(Modules::totalSkis)); }

void PageMainGame::UpdateNewTotalKey() { page_parts::SetText(textKey, std::to_string(Modules::totalKey)); }

