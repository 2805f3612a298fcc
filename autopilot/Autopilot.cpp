/*
 * Plays the game through a simulated finger: every decision ends as a swipe or tap queued on
 * finger_, not as a direct call into the game. Frame is the entry point; it updates the tallies,
 * then hands over to the run, the first-run guide or the screens, depending on the game's status.
 * In a run the track is read, passed through touch_ for perception, decided on, and passed through
 * touch_ again before the gesture is queued. Screens are answered by finding a button and tapping
 * its place. WriteReport turns the tallies into JSON.
 */
#include "autopilot/Autopilot.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "core/StatusGame.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectables.h"
#include "flow/RunLifeCycle.h"
#include "race/RaceMatch.h"
#include "run/HeroController.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "ui/ButtonItemBuy.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"

namespace autopilot {
namespace {

// Used with QueueTap and QueueDoubleTap. Button positions go through QueueTapOnScreen instead,
// after scaling by their canvas.
constexpr glm::vec2 kScreenMiddle{240, 400};
constexpr double kScreenPause = 0.4;   // between two taps on menus and dialogs
constexpr double kSettleSeconds = 0.3; // a screen is read this long after it shows
constexpr double kGuidePause = 0.6;    // between two gestures the guide asks for


// The button's middle on the screen, or nothing when it has no laid-out rectangle.
std::optional<glm::vec2> ScreenPoint(const engine::GameObject& object, glm::vec2 canvasPoint) {
    // With a scale factor of 1.5 the canvas point (100, 200) becomes (150, 300) on the screen. An
    // object under no canvas has no screen point.
    const auto* canvas = object.GetComponentInParent<engine::Canvas>();
    return canvas ? std::optional<glm::vec2>(canvasPoint * canvas->scaleFactor()) : std::nullopt;
}

// A rectangle with no width or no height counts as not laid out, so callers skip the button
// instead of tapping a meaningless spot.
std::optional<engine::Rect> CanvasRect(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::Rect bounds = rect->CanvasBounds();
    if (bounds.size().x <= 0 || bounds.size().y <= 0) return std::nullopt;
    return bounds;
}

} // namespace

// Unscaled time keeps the finger and the pauses running while the game's own time stands still.
// Count comes before the early return because it detects status changes by comparing with the
// previous frame; skipping it while the finger is busy could miss the start of a run.
void Autopilot::Frame() {
    const double now = engine::Time().unscaledTime;
    Count(engine::Time().unscaledDeltaTime);
    finger_.Pump(now);
    if (finger_.busy()) return;
    HeroController* hero = MainHero();
    // Play with a time scale of zero is treated as a screen to answer, not as a run to steer.
    if (Modules::statusGame == StatusGame::play && hero && engine::Time().timeScale > 0) {
        if (Modules::gameGuide == "YES") PlayGuide(*hero, now);
        else PlayRun(*hero, now);
    } else {
        AnswerScreens(now);
    }
    finger_.Pump(now);  // a gesture decided now starts in this frame
}

void Autopilot::Count(double delta) {
    const auto status = static_cast<int>(Modules::statusGame);
    const bool inRun = Modules::statusGame != StatusGame::menu && Modules::statusGame != StatusGame::start;
    // A run is counted on the direct step from start to play, so returning to play from another
    // status, such as after a revive, continues the same run. Both lists grow together here, which
    // lets Make use the last entry of each for the current run.
    if (lastStatus_ == static_cast<int>(StatusGame::start) && Modules::statusGame == StatusGame::play) {
        ++tally_.runs;
        touch_.Forget();
        tally_.runSeconds.push_back(0);
        tally_.decisionsByMinute.emplace_back();
    }
    // This total leaves out flights and bonus roads, unlike the run's own length: 50 seconds of
    // play and a 10-second flight add 50 here and 60 there.
    if (Modules::statusGame == StatusGame::play) tally_.playSeconds += delta;
    // A run goes on through its balloon flights and bonus roads; a crash's offer does not count.
    const bool running = Modules::statusGame == StatusGame::play || Modules::statusGame == StatusGame::flyScene ||
                         Modules::statusGame == StatusGame::bonusEffect;
    if (running && !tally_.runSeconds.empty()) tally_.runSeconds.back() += delta;
    // The finished run's coins are banked once, on the frame the status turns to start.
    if (Modules::statusGame == StatusGame::start && lastStatus_ != status) {
        tally_.coins += runCoins_;
        runCoins_ = 0;
    }
    // The highest value seen is kept, so readings of 10, 40 and 35 leave 40. Menu and start are
    // left out so that a counter left over from the last run is not taken for the new one.
    if (inRun) runCoins_ = std::max(runCoins_, Modules::coinPlayer);
    // The guide has to be seen running first; otherwise a player who starts with it already done
    // would be reported as completing it.
    if (Modules::gameGuide == "YES" && Modules::statusGame == StatusGame::play) guideSeen_ = true;
    if (guideSeen_ && Modules::gameGuide != "YES") tally_.guideCompleted = true;
    // Stored last, because the comparisons above need the previous frame's status.
    lastStatus_ = status;
}

void Autopilot::WriteReport(nlohmann::json& report) const {
    // The current run's coins are not banked until the next start, so they are added here.
    const int coins = tally_.coins + runCoins_;
    // 90 coins in 120 seconds of play give 45.0 a minute. With no play time the rate is reported
    // as 0 instead of dividing by zero.
    const double minutes = tally_.playSeconds / 60.0;
    report["autopilot"] = {
        {"runs", tally_.runs},
        {"play_seconds", std::round(tally_.playSeconds * 1000) / 1000},
        {"coins", coins},
        {"coins_per_minute", minutes > 0 ? std::round(coins / minutes * 10) / 10 : 0.0},
        {"revives_paid", tally_.revivesPaid},
        {"offers_declined", tally_.offersDeclined},
        {"guide_completed", tally_.guideCompleted},
        {"lane_changes", tally_.laneChanges},
        {"jumps", tally_.jumps},
        {"rolls", tally_.rolls},
        {"boards", tally_.boards},
    };
    nlohmann::json& a = report["autopilot"];
    a["run_seconds"] = nlohmann::json::array();
    for (double seconds : tally_.runSeconds) a["run_seconds"].push_back(std::round(seconds * 1000) / 1000);
    a["decisions_by_minute"] = tally_.decisionsByMinute;
    a["scenes"] = nlohmann::json::array();
    for (const auto& [name, at] : tally_.scenesSeen)
        a["scenes"].push_back({{"scene", name}, {"second", std::round(at * 1000) / 1000}});
}

void Autopilot::PlayRun(HeroController& hero, double now) {
    if (hero.addMoreMove != QueuedMove::none) return;  // the hero still holds a queued move
    const engine::GameObject* camera = scene_.FindWithTag("MainCamera");
    // Another camera object means another scene, so what was remembered of the old track must go
    // before anything is read.
    if (camera != lastCamera_) reader_.Forget(), touch_.Forget(), lastCamera_ = camera;
    NoteScene(camera);
    const auto* controller = camera ? camera->GetComponent<TerrainController>() : nullptr;
    if (!controller) return;
    // The timing depends on the speed, so it is worked out again once the speed has moved by more
    // than 0.01 since the last time. Changes to the other inputs alone do not trigger it.
    if (std::abs(Modules::speedGame - timingSpeed_) > 0.01f) {
        const engine::PhysicsBridge* physics = scene_.physics();
        // The cast is there to reach world(), from which gravity is merely read. Without a physics
        // bridge -9.81 stands in.
        const float gravity = physics ? const_cast<engine::PhysicsBridge*>(physics)->world().Gravity().y : -9.81f;
        timing_ = TimingOf(hero, controller->numEditSpeed * Modules::speedGame, Modules::speedGame, gravity);
        timing_.rangeRunObj = Modules::rangeRunObj;
        timingSpeed_ = Modules::speedGame;
    }

    HeroState state;
    const glm::vec3 p = hero.gameObject().position();
    state.y = p.y;
    state.lane = std::clamp(hero.numberLaneNew, -1, 1);
    state.fromLane = std::clamp(hero.numberLaneOld, -1, 1);
    if (!hero.doneBackHero) {
        // Bouncing back to the lane it came from.
        state.lane = std::clamp(static_cast<int>(std::lround(hero.oldPointBefore.x / hero.moveLeftRight)), -1, 1);
        // With lanes 2 apart, oldPointBefore.x at -2 and the hero at -0.8, the target lane is -1
        // and -0.4 rounds to lane 0 as the origin. At a speedBack of 4 the remaining 1.2 takes 0.3
        // seconds.
        state.fromLane = std::clamp(static_cast<int>(std::lround(p.x / hero.moveLeftRight)), -1, 1);
        state.moveRemaining = std::abs(hero.oldPointBefore.x - p.x) / std::max(hero.speedBack, 1e-3f);
    } else if (!hero.doneMoveLeftRight) {
        const float target = static_cast<float>(hero.numberLaneNew) * hero.moveLeftRight;
        // The lower bound on the speed prevents a division by zero. A stopped move has no time
        // left, however far the lane is.
        state.moveRemaining = hero.stopMoveLeftRight ? 0.0f : std::abs(target - p.x) / std::max(hero.speedMove, 1e-3f);
    }
    state.grounded = hero.doneJumpHero && !hero.checkFalling;
    // Fixed figures, not computed from the height; a starting jump takes precedence over a fall.
    state.airRemaining = hero.mesStartJump ? 0.45f : (hero.checkFalling ? 0.25f : 0.0f);
    state.rolling = hero.isDown;
    if (!hero.isDown) rollStarted_ = -1;
    else if (rollStarted_ < 0) rollStarted_ = now;  // a roll the autopilot did not ask for
    // A roll lasting 0.6 seconds that began 0.2 seconds ago has 0.4 left. The result stays at zero
    // if the hero is down for longer than expected.
    state.rollRemaining = hero.isDown ? std::max(0.0f, timing_.rollSeconds - static_cast<float>(now - rollStarted_)) : 0.0f;
    state.flying = Modules::useRocket || Modules::useJumper || Modules::useCable;
    state.mayBoard = Modules::totalSkis > 0 && !Modules::useSkis && hero.CheckAniAllowSkis();

    const TrackAhead ahead =
        touch_.Perceive(reader_.Read(SegmentsInView(camera), Modules::speedGame), now, timing_.scroll, timing_.rangeRunObj);
    // The touch that comes back carries its own action and a delay, and these are what is carried
    // out, not Decide's answer directly. Decided at 12.0 with lateBy 0.15, the gesture is due at
    // 12.15.
    const Touch touch = touch_.Carry(Decide(ahead, state, timing_).action);
    Make(touch.action, now + touch.lateBy);
}

// Moves are tallied when they are queued, even if `at` is still ahead. The guide's gestures bypass
// this method and so do not appear in the tallies.
void Autopilot::Make(Action action, double at) {
    if (action == Action::none) return;
    switch (action) {
        case Action::none: break;
        case Action::left: finger_.QueueSwipe(Swipe::left, at), ++tally_.laneChanges; break;
        case Action::right: finger_.QueueSwipe(Swipe::right, at), ++tally_.laneChanges; break;
        case Action::up: finger_.QueueSwipe(Swipe::up, at), ++tally_.jumps; break;
        case Action::down:
            finger_.QueueSwipe(Swipe::down, at), ++tally_.rolls;
            rollStarted_ = at;
            break;
        case Action::board: finger_.QueueDoubleTap(kScreenMiddle, at), ++tally_.boards; break;
    }
    // Empty until Count has seen a first run start; past this check runSeconds has a last entry
    // too.
    if (tally_.decisionsByMinute.empty()) return;
    std::vector<int>& minutes = tally_.decisionsByMinute.back();
    // 125 seconds into the run falls in minute 2, so the list grows to three entries and minutes
    // without a decision stay at 0.
    const auto minute = static_cast<std::size_t>(tally_.runSeconds.back() / 60.0);
    if (minutes.size() <= minute) minutes.resize(minute + 1, 0);
    ++minutes[minute];
}

void Autopilot::NoteScene(const engine::GameObject* camera) {
    const auto* controller = camera ? camera->GetComponent<TerrainController>() : nullptr;
    if (!controller || !controller->poolTerrains) return;
    const int index = controller->indexScenesNow;
    const auto& normal = controller->listIndexScenesNormal;
    // Scenes outside the normal list are not recorded.
    if (std::find(normal.begin(), normal.end(), index) == normal.end()) return;
    const auto& scenes = controller->poolTerrains->listSceneTerrain;
    if (index < 0 || static_cast<std::size_t>(index) >= scenes.size()) return;
    const std::string& name = scenes[static_cast<std::size_t>(index)].name;
    for (const auto& seen : tally_.scenesSeen)
        if (seen.first == name) return;
    // The first sighting of a name is kept, stamped with the play time summed over all runs so
    // far, not the time within this run.
    tally_.scenesSeen.emplace_back(name, tally_.playSeconds);
}

void Autopilot::PlayGuide(HeroController& hero, double now) {
    // A gesture made while the hero is still moving could be queued or lost, so the guide waits
    // until every movement has ended.
    const bool settled = hero.doneMoveLeftRight && hero.doneJumpHero && !hero.checkFalling && !hero.isDown &&
                         hero.doneBackHero && hero.addMoreMove == QueuedMove::none;
    if (!settled || now < nextGuideGesture_) return;
    nextGuideGesture_ = now + kGuidePause;
    // The step is read from the game, so a gesture that did not advance the guide is repeated
    // after the pause.
    switch (Modules::stepGuide) {
        case 0: finger_.QueueSwipe(Swipe::left, now); break;
        case 1: finger_.QueueSwipe(Swipe::right, now); break;
        case 2: finger_.QueueSwipe(Swipe::up, now); break;
        case 3: finger_.QueueSwipe(Swipe::down, now); break;
        case 4: finger_.QueueDoubleTap(kScreenMiddle, now); break;
        default:
            // The head-start button the guide points at.
            for (const ButtonItemBuy* button :
                 Modules::containButtonBuy ? Modules::containButtonBuy->GetComponentsInChildren<ButtonItemBuy>()
                                           : std::vector<ButtonItemBuy*>{})
                if (button->codeItem == "headStart") {
                    // The empty list accepts any usable button at or below this object.
                    Press(&button->gameObject(), {}, now);
                    break;
                }
            break;
    }
}

bool Autopilot::Settled(const engine::GameObject* screen, double now) {
    // The wait restarts when a different screen is passed in. A screen first seen at 10.0 can be
    // answered from 10.3, and a button tapped then holds back the next tap until 10.7.
    if (screen != shownScreen_) shownScreen_ = screen, shownSince_ = now;
    return now - shownSince_ >= kSettleSeconds && now >= nextScreenTap_;
}

void Autopilot::AnswerScreens(double now) {
    // The save-me offer: pay while the keys last, then give up.
    const auto* offer = slots::Shown(Modules::mesSaveMeBox) ? Modules::mesSaveMeBox->GetComponent<MessageSaveMe>() : nullptr;
    // Re-armed once the offer is gone, so one offer is paid or declined a single time even if it
    // stays visible for some frames after the tap.
    if (!offer || !offer->mesShow) answeredOffer_ = false;
    if (offer && offer->mesShow) {
        if (answeredOffer_ || !Settled(Modules::mesSaveMeBox, now)) return;
        if (Modules::totalKey >= RunLifeCycle::RevivalPrice(Modules::timeSaveMe)) {
            // The answer counts only if a button was found and tapped; otherwise the next frame
            // tries again.
            if (Press(Modules::mesSaveMeBox, {"ButtonSaveMeClick"}, now)) answeredOffer_ = true, ++tally_.revivesPaid;
        } else if (PressBeside(Modules::mesSaveMeBox, "PanelOutsideClick", now)) {
            answeredOffer_ = true, ++tally_.offersDeclined;
        }
        return;
    }
    // This must stay an aggregate: brace initialization then keeps the arrays behind the lists
    // alive as long as `screens`. A constructor taking the list would leave them dangling.
    struct Screen {
        const engine::GameObject* root;
        std::initializer_list<std::string_view> methods;
    };
    const engine::GameObject* camera = scene_.FindWithTag("MainCamera");
    const PageMainGame* page = camera ? camera->GetComponent<PageMainGame>() : nullptr;
    // The order is the priority, since the first screen shown is the one handled. An empty method
    // list lets any usable button do.
    const Screen screens[] = {
        {page ? page->houseAdvert : nullptr, {"ButtonCloseClick"}},  // an advert covers everything: closed first
        {Modules::mesNotEnoughKey, {"ButtonCancel"}},
        {Modules::bonusFirstBox, {"ButtonCloseBox"}},
        {page ? page->rateBox : nullptr, {"ButtonCloseClick"}},  // the rating prompt: not now
        {Modules::containHighScore, {"TapToContinue"}},
        {Modules::containOpenBox, {}},
        {Modules::containAchievement, {"ButtonPlayClick", "ButtonPlay", "ButtonPlayGame", "PlayGame"}},
    };
    for (const Screen& screen : screens) {
        if (!slots::Shown(screen.root)) continue;
        if (Settled(screen.root, now)) Press(screen.root, screen.methods, now);
        // Returns even when nothing was tapped, so a screen lower in the list is not pressed while
        // this one is up.
        return;
    }
    // A race being arranged starts the run itself, on the master's word; a race that is over
    // does not go on with a run of one's own.
    const RaceMatch* race = Modules::networkManager ? Modules::networkManager->GetComponent<RaceMatch>() : nullptr;
    if (race && (race->Waiting() || race->Finished())) return;
    // The menu: a tap in the middle, which is kept free of buttons, starts a run.
    if (Modules::statusGame == StatusGame::menu && (!Modules::containMainGame || slots::Shown(Modules::containMainGame)) &&
        Settled(Modules::containMainGame, now)) {
        finger_.QueueTap(kScreenMiddle, now);
        // Longer than the usual pause, so that the menu is not tapped again while the run is still
        // starting.
        nextScreenTap_ = now + 1.0;
    }
}

bool Autopilot::Press(const engine::GameObject* root, std::initializer_list<std::string_view> methods, double now) {
    if (!root) return false;
    // The first suitable button in the order of the children wins; the order of `methods` has no
    // influence. True means a tap was queued, not that the game has reacted to it.
    for (const engine::Button* button : root->GetComponentsInChildren<engine::Button>()) {
        if (!button->Usable()) continue;
        if (methods.size() > 0 && std::find(methods.begin(), methods.end(), button->clickMethod) == methods.end())
            continue;
        const auto rect = CanvasRect(button->gameObject());
        const auto point = rect ? ScreenPoint(button->gameObject(), rect->center()) : std::nullopt;
        if (!point) continue;
        finger_.QueueTapOnScreen(*point, now);
        nextScreenTap_ = now + kScreenPause;
        return true;
    }
    return false;
}

// For a button whose area lies around or behind others: its middle may be covered by the dialog,
// so a tap there could hit the wrong button.
bool Autopilot::PressBeside(const engine::GameObject* root, std::string_view method, double now) {
    if (!root) return false;
    const auto buttons = root->GetComponentsInChildren<engine::Button>();
    for (const engine::Button* outside : buttons) {
        if (!outside->Usable() || outside->clickMethod != method) continue;
        const auto area = CanvasRect(outside->gameObject());
        if (!area) continue;
        // Corners and edge middles of the area, inset a little, until one is clear of the others.
        const glm::vec2 inset = glm::min(area->size() * 0.5f, glm::vec2(20));
        // An area from (0, 0) to (480, 800) gives lo (20, 20) and hi (460, 780), so (20, 780) is
        // tried first. In an area 30 wide the inset shrinks to 15, which keeps the points inside.
        const glm::vec2 lo = area->min + inset, hi = area->max - inset, mid = area->center();
        for (const glm::vec2 candidate : {glm::vec2(lo.x, hi.y), glm::vec2(hi.x, hi.y), glm::vec2(lo.x, lo.y),
                                          glm::vec2(hi.x, lo.y), glm::vec2(mid.x, hi.y), glm::vec2(mid.x, lo.y)}) {
            const bool covered = std::any_of(buttons.begin(), buttons.end(), [&](const engine::Button* other) {
                // Other buttons are tested for being active and enabled, not for Usable. One
                // without a laid-out rectangle covers nothing.
                if (other == outside || !other->IsActiveAndEnabled()) return false;
                const auto r = CanvasRect(other->gameObject());
                return r && r->Contains(candidate);
            });
            if (covered) continue;
            const auto point = ScreenPoint(outside->gameObject(), candidate);
            // The canvas belongs to the button, not to the candidate, so the remaining points
            // would fail in the same way.
            if (!point) return false;
            finger_.QueueTapOnScreen(*point, now);
            nextScreenTap_ = now + kScreenPause;
            return true;
        }
    }
    return false;
}

} // namespace autopilot
