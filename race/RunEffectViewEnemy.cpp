/*
 * Runs the opponent strip through one race. ResetView puts it in the waiting state and notes the
 * frame count, Update uncovers the live view once that count moves, and StartView shows the result
 * text, trigger and sound. StartView also schedules HideEffect, which hides the strip, shows the
 * banner, builds the result stage and opens the result dialog. ResetView must run before each
 * race: it clears statusRun, without which StartView does nothing.
 */
#include "race/RunEffectViewEnemy.h"

#include <array>

#include "core/GameHooks.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"
#include "race/ColorBGWinLose.h"
#include "race/NetworkMagnager.h"
#include "race/RaceStream.h"
#include "run/HeroController.h"

namespace {

constexpr glm::vec4 kColorWin{0, 1, 0, 1}, kColorLose{1, 0, 0, 1};

engine::AnimatorKey Key(float time, float scale, float opacity) {
    return {time, {}, {}, glm::vec3(scale, scale, 1), opacity};
}

} // namespace

std::shared_ptr<const engine::AnimatorController> RaceStripAnimation() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "RaceStrip";
        c->initial = "Waiting";
        // Each state's length equals the time of its last key. A win swings between larger and
        // smaller scales and settles at 1.12, while a loss swells to 1.12 and then shrinks to 0.86
        // at three quarters opacity.
        c->states = {
            {"Waiting", 0, false, "", {Key(0, 1, 1)}},
            {"Win", 0.9f, false, "", {Key(0, 1, 1), Key(0.2f, 1.3f, 1), Key(0.4f, 1.05f, 1), Key(0.6f, 1.22f, 1), Key(0.9f, 1.12f, 1)}},
            {"Lose", 0.8f, false, "", {Key(0, 1, 1), Key(0.15f, 1.12f, 1), Key(0.8f, 0.86f, 0.75f)}},
        };
        c->transitions = {{"", "TriWin", "Win"}, {"", "TriLose", "Lose"}, {"", "TriClose", "Waiting"}};
        return c;
    }();
    return controller;
}

// Null when the page has no strip panel or the panel lacks this component, so callers have to test
// it.
RunEffectViewEnemy* OpponentStrip() {
    return Modules::panelViewEnemy ? Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>() : nullptr;
}

void RunEffectViewEnemy::Configure(engine::Params& p) {
    p.Read("effectSeconds", effectSeconds);
    engine::ReadSoundName(p, "audioWin", audioWin);
    engine::ReadSoundName(p, "audioLose", audioLose);
}

void RunEffectViewEnemy::ResetView() {
    // A HideEffect still pending from the last race would otherwise hide the strip and open the
    // result dialog in the middle of the new one.
    CancelInvoke();
    const NetworkMagnager* manager = RoomManager();
    const bool picture = manager && !manager->enemyPicture.empty();
    // The received picture is used only if the manager holds one for this opponent; otherwise the
    // placeholder avatar is set, which also replaces the previous opponent's picture.
    if (engine::Image* avatar = slots::ChildImage(&gameObject(), "AvatarEnemy"))
        avatar->sprite = picture ? kOpponentPictureSprite : Modules::iconAvatarNull;
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "LiveView"), false);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "TextMessage"), false);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "Loading"), true);
    // The count runs on across races, so the strip waits for a change: if it is 42 here, the live
    // view appears once it differs from 42.
    framesAtReset_ = OpponentViewFrames();
    statusRun = false;
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        // A win or lose trigger that was set but not yet used could otherwise play the old effect
        // after the return to waiting.
        animator->ResetTrigger("TriWin");
        animator->ResetTrigger("TriLose");
        animator->SetTrigger("TriClose");
    }
}

// The live view replaces the waiting sign with its first picture.
void RunEffectViewEnemy::Update() {
    if (!Modules::startViewOnline || OpponentViewFrames() == framesAtReset_) return;
    engine::GameObject* live = Modules::GetChildGameObject(&gameObject(), "LiveView");
    // Once the live view is active there is nothing left to do, so the switch happens once per
    // reset.
    if (!live || live->activeSelf()) return;
    live->SetActive(true);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "Loading"), false);
}

void RunEffectViewEnemy::StartView(bool gameWin, StreakBonus paid) {
    // A second result before the next ResetView is ignored, so the effect, the sound and the
    // HideEffect timer start once.
    if (statusRun) return;
    statusRun = true;
    mesWin = gameWin;
    // A loss clears the bonus, so a tier paid in an earlier race cannot reach this race's banner.
    bonus = gameWin ? paid : StreakBonus{};
    if (engine::Label* text = slots::ChildLabel(&gameObject(), "TextMessage")) {
        text->text = languages::LocalText(gameWin ? "playYouWin" : "playYouLose");
        text->font = languages::LocalFont('A');
        text->color = gameWin ? kColorWin : kColorLose;
        text->gameObject().SetActive(true);
    }
    slots::FireTrigger(&gameObject(), gameWin ? "TriWin" : "TriLose");
    Modules::PlayAudioClipFree(engine::Sounds().Find(gameWin ? audioWin : audioLose), false);
    // The method is found by its name, so it must stay listed in NamedMethods under this spelling.
    Invoke("HideEffect", effectSeconds);
}

// Ends the race on screen, using the mesWin and bonus that StartView stored. The stage is filled
// before the dialog is opened.
void RunEffectViewEnemy::HideEffect() {
    gameObject().SetActive(false);
    slots::SetShown(Modules::containUIPlay, false);
    if (mesWin) {
        if (auto* hero = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr)
            hero->SetStopGame();
        Hooks().showMessageWinLose(TypeMessage::win, StreakTitle(bonus), bonus.coins);
    } else {
        Hooks().showMessageWinLose(TypeMessage::lose, "", 0);
    }
    ShowResultStage();
    slots::SetShown(Modules::resultOnlineBox, true);
    slots::CallOn(Modules::resultOnlineBox, "ShowMessageBox");
    // From here RaceStream neither requests, sends nor accepts pictures, and Update leaves the
    // strip alone.
    Modules::startViewOnline = false;
}

void RunEffectViewEnemy::ShowResultStage() {
    // The hero of the previous result is removed first, so repeated races do not pile up models on
    // the stage.
    if (modelResultOnline && !modelResultOnline->IsDestroyed()) scene().Destroy(modelResultOnline);
    modelResultOnline = nullptr;
    engine::GameObject* stage = Modules::parentResultOnline;
    if (!stage) return;
    // Shown first: a hero made under a hidden stage would wake, and lose its pose, later.
    stage->SetActive(true);
    // Without a template for the hero in use, the stage still opens with its backdrop, but empty.
    if (const engine::ObjectTemplate* hero = slots::HeroTemplate(Modules::codeHeroUse)) {
        modelResultOnline = scene().Instantiate(*hero, stage);
        modelResultOnline->SetLocalPosition({0, 0, 0});
        modelResultOnline->SetLocalEulerAngles({0, 0, 0});
        modelResultOnline->SetLocalScale({1, 1, 1});
        if (auto* controller = modelResultOnline->GetComponent<HeroController>()) {
            controller->SetupShowMenu(2);
            controller->CallAniMenu(mesWin ? controller->aniActionMenu : controller->aniOhNoMenu, 1.0f, true);
        }
    }
    if (auto* backdrop = stage->GetComponent<ColorBGWinLose>()) backdrop->SetColor(mesWin);
}

std::span<const engine::NamedMethod> RunEffectViewEnemy::NamedMethods() const {
    // The array is static because the returned span only points to it.
    static const std::array methods{engine::Named<&RunEffectViewEnemy::ResetView>("ResetView"),
                                    engine::Named<&RunEffectViewEnemy::HideEffect>("HideEffect")};
    return methods;
}
