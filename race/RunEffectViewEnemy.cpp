#include "race/RunEffectViewEnemy.h"

#include <array>

#include "core/GameHooks.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "race/NetworkMagnager.h"
#include "race/RaceStream.h"
#include "run/HeroController.h"

namespace {

constexpr glm::vec4 kColorWin{0, 1, 0, 1}, kColorLose{1, 0, 0, 1};

} // namespace

RunEffectViewEnemy* OpponentStrip() {
    return Modules::panelViewEnemy ? Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>() : nullptr;
}

void RunEffectViewEnemy::Configure(engine::Params& p) { p.Read("effectSeconds", effectSeconds); }

void RunEffectViewEnemy::ResetView() {
    CancelInvoke();
    const NetworkMagnager* manager = RoomManager();
    const bool picture = manager && !manager->enemyPicture.empty();
    if (engine::Image* avatar = slots::ChildImage(&gameObject(), "AvatarEnemy"))
        avatar->sprite = picture ? kOpponentPictureSprite : Modules::iconAvatarNull;
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "LiveView"), false);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "TextMessage"), false);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "Loading"), true);
    framesAtReset_ = OpponentViewFrames();
    statusRun = false;
}

// The live view replaces the waiting sign with its first picture.
void RunEffectViewEnemy::Update() {
    if (!Modules::startViewOnline || OpponentViewFrames() == framesAtReset_) return;
    engine::GameObject* live = Modules::GetChildGameObject(&gameObject(), "LiveView");
    if (!live || live->activeSelf()) return;
    live->SetActive(true);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "Loading"), false);
}

void RunEffectViewEnemy::StartView(bool gameWin, StreakBonus paid) {
    if (statusRun) return;
    statusRun = true;
    mesWin = gameWin;
    bonus = gameWin ? paid : StreakBonus{};
    if (engine::Label* text = slots::ChildLabel(&gameObject(), "TextMessage")) {
        text->text = languages::LocalText(gameWin ? "playYouWin" : "playYouLose");
        text->font = languages::LocalFont('A');
        text->color = gameWin ? kColorWin : kColorLose;
        text->gameObject().SetActive(true);
    }
    slots::FireTrigger(&gameObject(), gameWin ? "TriWin" : "TriLose");
    Invoke("HideEffect", effectSeconds);
}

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
    slots::SetShown(Modules::resultOnlineBox, true);
    slots::CallOn(Modules::resultOnlineBox, "ShowMessageBox");
    Modules::startViewOnline = false;
}

std::span<const engine::NamedMethod> RunEffectViewEnemy::NamedMethods() const {
    static const std::array methods{engine::Named<&RunEffectViewEnemy::ResetView>("ResetView"),
                                    engine::Named<&RunEffectViewEnemy::HideEffect>("HideEffect")};
    return methods;
}
