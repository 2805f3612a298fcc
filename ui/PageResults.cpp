#include "ui/PageResults.h"

#include <cmath>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"
#include "run/HeroAnimation.h"
#include "run/HeroController.h"
#include "ui/DialogBox.h"
#include "ui/EffectUpScore.h"
#include "ui/PageMainGame.h"
#include "ui/ResultBoards.h"

namespace {

// Counts a label up to a value with its EffectUpScore, or shows the value at once.
void CountUp(engine::Label* label, long long value) {
    auto* effect = label ? label->gameObject().GetComponent<EffectUpScore>() : nullptr;
    if (effect) effect->StartEffect(static_cast<float>(value));
    else dialogs::SetNumber(label, value);
}

// Starts the page shown under a page root, on its child "MainCamera".
void StartPage(engine::GameObject* page) {
    slots::CallOn(page ? page->Find("MainCamera") : nullptr, "CallStart");
}

// Back to the main page. After a run it prepares the menu (and, when Play asked for it, the
// next run); otherwise Play only checks whether a run was asked for.
void ReturnToMainPage(bool play) {
    slots::SetShown(Modules::containMainGame, true);
    slots::SetShown(Modules::containAchievement, false);
    PageMainGame* main = MainPage();
    if (!main) return;
    if (Modules::statusGame == StatusGame::over) main->ResetGame();
    else if (play) main->CheckTapNow();
}

} // namespace

void PageResults::Configure(engine::Params& params) {
    params.ReadOptional("pointShowHero", pointShowHero);
    params.ReadOptional("scaleShowHero", scaleShowHero);
}

void PageResults::Awake() {
    engine::GameObject* page = gameObject().parent() ? gameObject().parent() : &gameObject();
    textKey = slots::ChildLabel(page, "Keys");
    textCoin = slots::ChildLabel(page, "Coins");
    textHighScore = slots::ChildLabel(page, "ScoreValue");
    textHighCoin = slots::ChildLabel(page, "CoinValue");
    textScore = slots::ChildLabel(page, "ScoreCaption");
    textPlay = slots::ChildLabel(page, "PlayCaption");
    textGoHome = slots::ChildLabel(page, "HomeCaption");
    if (engine::GameObject* found = Modules::GetChildGameObject(page, "Boards")) boards = found->GetComponent<ResultBoards>();
    stage = Modules::GetChildGameObject(page, "Stage");
    if (!stage) stage = page;
}

std::span<const engine::NamedMethod> PageResults::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&PageResults::CallStart>("CallStart"),
        engine::Named<&PageResults::ButtonPlayClick>("ButtonPlayClick"),
        engine::Named<&PageResults::ButtonGoHomeClick>("ButtonGoHomeClick"),
    };
    return methods;
}

void PageResults::ChangeAllLanguage() {
    dialogs::SetCaption(textScore, "topScore", 'A');
    dialogs::SetCaption(textPlay, "menuPlay", 'A');
    dialogs::SetCaption(textGoHome, "playGoHome", 'A');
    if (boards) boards->ChangeAllLanguage();
}

void PageResults::CallStart() {
    ChangeAllLanguage();
    const bool afterRun = Modules::showScorePlay;
    dialogs::SetNumber(textKey, Modules::totalKey);
    dialogs::SetNumber(textCoin, Modules::totalCoin);
    CountUp(textHighScore, std::lround(afterRun ? Modules::scorePlayer : Modules::totalScore));
    CountUp(textHighCoin, afterRun ? Modules::coinPlayer : Modules::totalCoin);
    ShowHero(afterRun);
    Modules::showScorePlay = false;
    if (boards) boards->CallStart();
}

void PageResults::ShowHero(bool afterRun) {
    if (mainCharacter) scene().Destroy(mainCharacter);
    mainCharacter = nullptr;
    const engine::ObjectTemplate* hero = slots::HeroTemplate(Modules::codeHeroUse);
    if (!hero || !stage) return;
    mainCharacter = scene().Instantiate(*hero, stage);
    mainCharacter->SetLocalPosition(pointShowHero);
    mainCharacter->SetLocalScale(scaleShowHero);
    mainCharacter->SetLocalEulerAngles({0, 180, 0});
    auto* controller = mainCharacter->GetComponent<HeroController>();
    if (!controller) return;
    controller->SetupShowMenu(2);
    // After a run the hero stands there stunned; from the menu it idles.
    const auto& idle = controller->clips[static_cast<std::size_t>(TypeAniRun::idleMenu)];
    const std::string clip = afterRun ? controller->aniOhNoMenu : idle.empty() ? std::string() : idle.front();
    controller->CallAniMenu(clip, 1.0f, true);
}

void PageResults::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::autoTapPlay = true;
    ReturnToMainPage(true);
}

void PageResults::ButtonGoHomeClick() {
    dialogs::PlayButtonSound();
    ReturnToMainPage(false);
}

void OpenResultsPage(engine::GameObject* from) {
    slots::SetShown(Modules::containAchievement, true);
    slots::SetShown(from, false);
    StartPage(Modules::containAchievement);
}
