/*
 * Runs the results page from the shared game state, where showScorePlay decides between the
 * figures of the last run and the player's totals. Awake gathers the widgets by name, and
 * CallStart fills them, builds the hero, sets up the coin-doubling offer and starts the boards.
 * The offer has no flag of its own: the button's interactable state stands for it, from
 * OfferDoubleCoin through DoubleCoins to CallReward. Play and Home both leave through
 * ReturnToMainPage, which picks between a reset and a plain return by the game's status.
 */
#include "ui/PageResults.h"

#include <cmath>

#include "core/Modules.h"
#include "core/SaturatingAdd.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/WidgetParams.h"
#include "engine/widgets/Widgets.h"
#include "run/HeroAnimation.h"
#include "run/HeroController.h"
#include "services/ADSController.h"
#include "ui/DialogBox.h"
#include "ui/EffectUpScore.h"
#include "ui/PageMainGame.h"
#include "ui/ResultBoards.h"

namespace {

// Counts a label up to a value with its EffectUpScore, or shows the value at once.
void CountUp(engine::Label* label, long long value) {
    // The effect is optional: a label without one gets its final number straight away.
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
    // A finished run is reset whichever button was pressed. Play and Home differ here through the
    // autoTapPlay flag that Play has set beforehand.
    if (Modules::statusGame == StatusGame::over) main->ResetGame();
    else if (play) main->CheckTapNow();
}

// The page that asked for the video, if it is still there when the advert ends.
PageResults* ShownResultsPage() {
    engine::GameObject* page = Modules::containAchievement;
    // A hidden page counts as gone, so a late answer from the advert does not reach it.
    if (!slots::Shown(page)) return nullptr;
    engine::GameObject* camera = Modules::GetChildGameObject(page, "MainCamera");
    return camera ? camera->GetComponent<PageResults>() : nullptr;
}

} // namespace

void PageResults::Configure(engine::Params& params) {
    params.ReadOptional("pointShowHero", pointShowHero);
    params.ReadOptional("scaleShowHero", scaleShowHero);
    engine::ReadColor(params, "colorBlinkCoinA", colorBlinkCoinA);
    engine::ReadColor(params, "colorBlinkCoinB", colorBlinkCoinB);
    engine::ReadColor(params, "colorBlinkTextA", colorBlinkTextA);
    engine::ReadColor(params, "colorBlinkTextB", colorBlinkTextB);
}

void PageResults::Awake() {
    // This component sits on a child of the page, so names are searched from the parent to reach
    // the whole page.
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
    // The page root stands in for a missing stage, so ShowHero still has a parent for the hero.
    if (!stage) stage = page;
    if (engine::GameObject* found = Modules::GetChildGameObject(page, "ButtonDoubleCoin"))
        doubleCoin = found->GetComponent<engine::Button>();
    textDoubleCoin = slots::ChildLabel(page, "DoubleCaption");
}

std::span<const engine::NamedMethod> PageResults::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&PageResults::CallStart>("CallStart"),
        engine::Named<&PageResults::ButtonPlayClick>("ButtonPlayClick"),
        engine::Named<&PageResults::ButtonGoHomeClick>("ButtonGoHomeClick"),
        engine::Named<&PageResults::DoubleCoins>("DoubleCoins"),
        engine::Named<&PageResults::BlinkDoubleCoin>("BlinkDoubleCoin"),
    };
    return methods;
}

void PageResults::ChangeAllLanguage() {
    dialogs::SetCaption(textScore, "topScore", 'A');
    dialogs::SetCaption(textPlay, "menuPlay", 'A');
    dialogs::SetCaption(textGoHome, "playGoHome", 'A');
    dialogs::SetCaption(textDoubleCoin, "topDoubleCoin", 'A');
    if (boards) boards->ChangeAllLanguage();
}

void PageResults::CallStart() {
    ChangeAllLanguage();
    // Copied before the flag is cleared further down, because the figures, the hero's pose and the
    // offer all depend on it.
    const bool afterRun = Modules::showScorePlay;
    dialogs::SetNumber(textKey, Modules::totalKey);
    dialogs::SetNumber(textCoin, Modules::totalCoin);
    // The score is rounded to the nearest whole number: 1250.6 counts up to 1251.
    CountUp(textHighScore, std::lround(afterRun ? Modules::scorePlayer : Modules::totalScore));
    CountUp(textHighCoin, afterRun ? Modules::coinPlayer : Modules::totalCoin);
    ShowHero(afterRun);
    // A run without coins gets no offer, since doubling zero would pay nothing for the video.
    OfferDoubleCoin(afterRun && Modules::coinPlayer > 0);
    // Used up by this opening: unless another run sets it again, the next one shows the totals.
    Modules::showScorePlay = false;
    if (boards) boards->CallStart();
}

void PageResults::ShowHero(bool afterRun) {
    // Each opening builds a new hero, so the last one goes first or two would stand on the stage.
    // The pointer is cleared before the early return below, so it cannot keep pointing at a
    // destroyed object when no template is found.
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
    // After a run this is the stunned clip, otherwise the first idle clip. An empty idle list
    // gives an empty name, because front() on an empty list is undefined.
    const std::string clip = afterRun ? controller->aniOhNoMenu : idle.empty() ? std::string() : idle.front();
    controller->CallAniMenu(clip, 1.0f, true);
}

void PageResults::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    // Must be set before the return to the main page, which acts on it when it resets the game or
    // checks for a tap.
    Modules::autoTapPlay = true;
    ReturnToMainPage(true);
}

void PageResults::ButtonGoHomeClick() {
    dialogs::PlayButtonSound();
    ReturnToMainPage(false);
}

// Opens or closes the offer. The old blink timer is cancelled first, so opening the page twice
// does not leave two timers that undo each other's colour changes. The button starts in colours A
// and changes for the first time after half a second.
void PageResults::OfferDoubleCoin(bool offered) {
    CancelInvoke("BlinkDoubleCoin");
    if (doubleCoin) doubleCoin->interactable = offered;
    PaintDoubleCoin(false);
    if (offered) InvokeRepeating("BlinkDoubleCoin", 0.5f, 0.5f);
}

void PageResults::PaintDoubleCoin(bool blinkColours) {
    if (doubleCoin)
        if (auto* image = doubleCoin->gameObject().GetComponent<engine::Image>())
            image->color = blinkColours ? colorBlinkCoinB : colorBlinkCoinA;
    if (textDoubleCoin) textDoubleCoin->color = blinkColours ? colorBlinkTextB : colorBlinkTextA;
}

// Keeps no blink state: the image's present colour tells which pair comes next. A leads to B, and
// anything else leads back to A. The exact comparison works because PaintDoubleCoin assigned that
// same value, so code that tints the image elsewhere would disturb the rhythm.
void PageResults::BlinkDoubleCoin() {
    const auto* image = doubleCoin ? doubleCoin->gameObject().GetComponent<engine::Image>() : nullptr;
    PaintDoubleCoin(image && image->color == colorBlinkCoinA);
}

void PageResults::DoubleCoins() {
    // An event may call this by name while no offer stands, so the button's state is tested here
    // as well.
    if (!doubleCoin || !doubleCoin->interactable) return;
    dialogs::PlayButtonSound();
    Modules::itemBonusViewAds = "DoubleCoins";
    // The callback captures no page pointer, because the page may be gone when the advert ends. It
    // looks the page up again at that moment.
    ADSController::Instance().RequestRewardBasedVideo(true, [](bool rewarded) {
        if (PageResults* page = ShownResultsPage()) page->CallReward(rewarded);
    });
}

void PageResults::CallReward(bool rewarded) {
    // The offer is tested again when the answer arrives. Payment closes it below, so a second
    // answer for the same run pays nothing.
    if (!rewarded || !doubleCoin || !doubleCoin->interactable) return;
    // The run's coins are added once more: 500 owned and 40 from the run give 540, while the run's
    // counter goes up to 80. The sum stops at the type's limit instead of wrapping round.
    Modules::totalCoin = SaturatingAdd(Modules::totalCoin, Modules::coinPlayer);
    // Saved at once: a quit before the next coin save would lose the coins the video paid.
    Modules::SaveCoin();
    dialogs::SetNumber(textCoin, Modules::totalCoin);
    // The factor is a long long, so the doubling is not done in a narrower type that could
    // overflow.
    CountUp(textHighCoin, 2LL * Modules::coinPlayer);
    OfferDoubleCoin(false);
}

// Stops the blinking while the page is hidden; CallStart sets it up again at the next opening.
void PageResults::OnDisable() { CancelInvoke(); }

void OpenResultsPage(engine::GameObject* from) {
    // Both roots are only shown or hidden, not created or destroyed, so the page that was left can
    // come back later.
    slots::SetShown(Modules::containAchievement, true);
    slots::SetShown(from, false);
    StartPage(Modules::containAchievement);
}
