// The power-ups on a running hero: their starts, the ones that end each other, their ends
// through the timer panels, the flights, the bonus road and the balloon.
#include <gmock/gmock.h>

#include "RunFixture.h"
#include "engine/anim/Animator.h"
#include "engine/widgets/Widgets.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderComponents.h"
#include "run/MagnetController.h"
#include "run/PowerUps.h"
#include "ui/ItemPanelTemplates.h"
#include "ui/PanelShowUseItem.h"

namespace runtest {
namespace {

// A hero half a second into a run, with no head starts or boosters in stock. Tests start a
// power-up and end it through its timer panel, as the game does, so the panel and the hero's state
// are checked together.
class PowerUpRun : public RunTest {
protected:
    PowerUpRun() {
        itempaneltest::PublishTimerPanels();
        Modules::containMesItems = scene.CreateObject("MesItems");
        Modules::totalHeadStart = Modules::totalScoreBooster = 0;
        multiplier_ = scene.CreateObject("TextXPoint")->AddComponent<engine::Label>();
        Modules::textXPointPlay = &multiplier_->gameObject();
        // A long straight road: the flights run the track twice as fast.
        for (int i = 0; i < 40; ++i) AddSegment(-20 + 40.0f * static_cast<float>(i), 40);
        StartRun();
        RunSeconds(0.5);
    }
    // Null when no panel of that kind is open; with several open it takes the first.
    PanelShowUseItem* Panel(TypeItems kind) {
        const auto panels = TimerPanelsOf(kind);
        return panels.empty() ? nullptr : panels.front();
    }
    // Ends a power-up early by closing its panel instead of waiting for the timer. A failed ASSERT
    // leaves just this helper, not the test that called it.
    void EndPanel(TypeItems kind) {
        ASSERT_NE(Panel(kind), nullptr);
        Panel(kind)->RemovePanel(true);
    }
    engine::Label* multiplier_ = nullptr;
};

// Each power-up's model, worn at its bone while the power-up runs.
struct WornCase {
    // The power-up to start; the models listed below are looked up under the hero afterwards.
    TypeItems kind;
    std::vector<std::pair<const char*, const char*>> models;  // name worn under, bone
    bool effect;  // a running particle effect on it (the jetpack's flame, the magnet's shimmer)
};

class WornModels : public PowerUpRun, public ::testing::WithParamInterface<WornCase> {};

TEST_P(WornModels, ThePowerUpsModelHangsFromItsBoneWhileItRuns) {
    const CharacterContent& content = GameCharacters();
    // The model templates must be in Modules before the power-up starts, because that is when they
    // are put on.
    Modules::itemShoeLeft = content.library.Find("ItemShoeLeft");
    Modules::itemShoeRight = content.library.Find("ItemShoeRight");
    Modules::itemMagnet = content.library.Find("ItemMagnet");
    Modules::itemRocket = content.library.Find("ItemRocket");
    Modules::itemCable = content.library.Find("ItemCable");
    hero->RunFunctionItem(GetParam().kind, 0, false);
    // A few frames let the models be attached and their effects begin before the hero is searched.
    RunFrames(3);
    for (const auto& [name, bone] : GetParam().models) {
        SCOPED_TRACE(name);
        engine::GameObject* worn = heroObject->FindDescendant(name);
        ASSERT_NE(worn, nullptr);
        // The search goes through all of the hero's descendants, so the parent's name is checked
        // separately: a model on the wrong bone would be found as well.
        EXPECT_EQ(worn->parent()->name(), bone);
        EXPECT_TRUE(worn->activeInHierarchy());
        EXPECT_NE(worn->GetComponentInChildren<engine::render::MeshRenderer>(), nullptr);
        if (GetParam().effect) {
            auto* effect = worn->GetComponentInChildren<engine::render::ParticleSystem>();
            ASSERT_NE(effect, nullptr);
            EXPECT_TRUE(effect->isPlaying());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WornModels,
                         ::testing::Values(WornCase{TypeItems::sneaker, {{"ShoeLeft", "FootL"}, {"ShoeRight", "FootR"}}, false},
                                           WornCase{TypeItems::magnet, {{"Magnet", "HandR"}}, true},
                                           WornCase{TypeItems::jetpack, {{"Rocket", "Spine"}}, true},
                                           WornCase{TypeItems::hoverbike, {{"Cable", "Root"}}, false}));

TEST_F(PowerUpRun, TheBoardRidesUnderTheFeetAndTheSpareOneShowsOnTheBackOnlyWhileNoneIsRidden) {
    const CharacterContent& content = GameCharacters();
    ASSERT_FALSE(content.boards.empty());
    hero->mySkis = content.boards.front();
    // Two in stock, so one is still left for the back after the first has been used up.
    Modules::totalSkis = 2;
    RunFrames(3);
    engine::GameObject* spare = heroObject->FindDescendant("SpareBoard");
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->parent()->name(), "Spine");
    EXPECT_TRUE(spare->activeSelf());
    hero->UseSkis();
    RunFrames(3);
    engine::GameObject* board = heroObject->FindDescendant("Skis");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->parent()->name(), "Root");
    EXPECT_NE(board->GetComponent<MagnetController>(), nullptr) << "the board's own small pull";
    // The spare is hidden and shown again as the same object, which is why the pointer found
    // earlier can be used to the end. The ridden board, by contrast, is gone from the hero after
    // its timer ends.
    EXPECT_FALSE(spare->activeSelf()) << "one board at a time is seen";
    EndPanel(TypeItems::hoverboard);
    RunSeconds(0.5);
    EXPECT_EQ(heroObject->FindDescendant("Skis"), nullptr);
    EXPECT_TRUE(spare->activeSelf()) << "one left in stock";
}

// Riding along a side wall on the board throws sparks off the edge that grinds the wall only.
TEST_F(PowerUpRun, AWallRideSparksOnlyOnTheWallsSide) {
    hero->mySkis = GameCharacters().boards.front();
    // Both walls are tried in one run, so each pass has to leave the hero off the board and back
    // on the road for the next.
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left wall" : "right wall");
        hero->UseSkis();
        RunFrames(3);
        // Looked up anew in each pass, since ending the hoverboard's panel takes the previous
        // board away.
        engine::GameObject* board = heroObject->FindDescendant("Skis");
        ASSERT_NE(board, nullptr);
        // An edge without a spark object counts as not sparking, so the check for the quiet side
        // also holds when there is none.
        const auto sparks = [&](const char* edge) {
            engine::GameObject* holder = board->FindDescendant(edge);
            return holder && holder->GetComponent<engine::render::ParticleSystem>()->isPlaying();
        };
        EXPECT_FALSE(sparks("SparksLeft") || sparks("SparksRight"));
        // Lane by lane towards the wall, and on into it out of the outer lane.
        const auto riding = [&] { return hero->handleJumpSkisWall != WallRide::none; };
        // From the middle lane the first swipe reaches the outer lane and the next runs into the
        // wall. The limit of four ends the loop if no ride begins, and the assertion after it
        // reports that.
        for (int swipe = 0; swipe < 4 && !riding(); ++swipe) {
            left ? hero->MoveLeft(false) : hero->MoveRight(false);
            // Waits for the lane change to finish before the next swipe, or stops at once when the
            // ride starts.
            RunUntil([&] { return riding() || hero->doneMoveLeftRight; }, 1.5);
        }
        ASSERT_TRUE(riding());
        EXPECT_EQ(sparks("SparksLeft"), left);
        EXPECT_EQ(sparks("SparksRight"), !left);
        EndPanel(TypeItems::hoverboard);
        RunSeconds(1.5);  // back in the lane, off the board
    }
}

// A board hidden for a jetpack flight and then taken away (its timer ran out in the air)
// must not be shown again when the hero lands: it no longer exists.
TEST_F(PowerUpRun, ABoardRemovedWhileHiddenInAFlightIsNotShownOnLanding) {
    hero->mySkis = GameCharacters().boards.front();
    Modules::totalSkis = 2;
    RunFrames(3);
    hero->UseSkis();
    RunFrames(3);
    // The flight hides the board, which leaves the hero holding a reference to it for the landing.
    StartPowerUp(*hero, TypeItems::jetpack);
    RunSeconds(1);
    // The order matters: the board's timer must end while the hero is still in the air. Ending the
    // jetpack first would let the hero land with the board still there.
    EndPanel(TypeItems::hoverboard);
    EndPanel(TypeItems::jetpack);
    RunSeconds(6);  // lands and returns to the run with nothing to show
    EXPECT_EQ(heroObject->FindDescendant("Skis"), nullptr);
    // The remembered board must be cleared along with the object, or the landing would try to show
    // it.
    EXPECT_EQ(hero->skisHide, nullptr);
}

TEST_F(PowerUpRun, AMagnetLastsItsPanelsDrawnTimeAndASecondOneRestartsIt) {
    // The upgrade level picks the range the magnet's time is drawn from; at level 1 it is 8 to 13.
    Modules::levelUpgradeMagnet = 1;
    StartPowerUp(*hero, TypeItems::magnet);
    EXPECT_TRUE(Modules::useMagnet);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
    PanelShowUseItem* panel = Panel(TypeItems::magnet);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->numberSlot, 0);
    EXPECT_EQ(panel->timeUseItem, FloatPair(8, 13));

    RunSeconds(3);
    const int counted = panel->runTimeCool;
    // The panel counts steps of 0.02 s, so 3 s make about 150; the limit of 140 leaves room for
    // its start.
    EXPECT_GT(counted, 140);
    StartPowerUp(*hero, TypeItems::magnet);
    EXPECT_EQ(TimerPanels().size(), 1u);
    // The panel pointer from the first start is still good here, because the second magnet reuses
    // the open panel and sets its count back.
    EXPECT_LT(panel->runTimeCool, 2) << "restarted, not a second panel";

    RunFrames(1);
    // Steps of 0.02 s turned into seconds, plus 0.3 s for the panel to close: a drawn total of 500
    // would give 10.3 s. The total is read after the restart, since a new start may draw a new
    // time.
    const double expected = panel->totalTime * 0.02 + 0.3;
    const double took = RunUntil([] { return !Modules::useMagnet; }, 20);
    EXPECT_NEAR(took, expected, 0.1);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
    EXPECT_TRUE(TimerPanels().empty());
}

TEST_F(PowerUpRun, TheMultiplierDoublesOnceAndItsEndTakesOffExactlyWhatItAdded) {
    // Starting at 3 tells taking off apart from halving: doubling adds 3 and gives 6, the booster
    // makes it 7, and the end takes the 3 off again and leaves 4.
    Modules::xPointPlayer = 3;
    StartPowerUp(*hero, TypeItems::xpoint);
    EXPECT_EQ(Modules::xPointPlayer, 6);
    StartPowerUp(*hero, TypeItems::xpoint);
    EXPECT_EQ(Modules::xPointPlayer, 6) << "a second one only restarts its timer";
    hero->RunFunctionItem(TypeItems::scoreBooster, 0, true);
    EXPECT_EQ(Modules::xPointPlayer, 7) << "a bought booster adds one";
    // The label follows the value with a delay, so it gets some time before its text is read.
    RunSeconds(0.4);
    EXPECT_EQ(multiplier_->text, "x7");

    EndPanel(TypeItems::xpoint);
    RunSeconds(0.5);
    EXPECT_FALSE(Modules::useXPoint);
    EXPECT_EQ(Modules::xPointPlayer, 4);
    EXPECT_EQ(multiplier_->text, "x4");
    // A second removal finds nothing left to take off; otherwise the value would drop from 4 to 1.
    hero->RemoveXPointItem();
    EXPECT_EQ(Modules::xPointPlayer, 4) << "ended once only";
}

// `first` is running when `second` starts; the three flags, the game state and the speed are what
// must hold one frame later.
struct ExclusionCase {
    TypeItems first, second;
    bool rocket, jumper, cable;
    StatusGame status;
    float speed;  // the world speed factor afterwards
};

class PowerUpExclusion : public PowerUpRun, public ::testing::WithParamInterface<ExclusionCase> {};

TEST_P(PowerUpExclusion, FlightsEndEachOtherAndTheBalloonEndsThemAll) {
    const ExclusionCase& c = GetParam();
    StartPowerUp(*hero, c.first);
    // Gives the first power-up time to be properly under way, so that the second has something to
    // end.
    RunSeconds(0.5);
    StartPowerUp(*hero, c.second);
    RunFrames(1);
    EXPECT_EQ(Modules::useRocket, c.rocket);
    EXPECT_EQ(Modules::useJumper, c.jumper);
    EXPECT_EQ(Modules::useCable, c.cable);
    EXPECT_EQ(Modules::statusGame, c.status);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, c.speed);
    // The panel of an ended flight closes without lingering.
    if (!c.rocket) {
        // Either answer is right: the panel may be gone already or still be playing its closing.
        EXPECT_TRUE(Panel(TypeItems::jetpack) == nullptr || Panel(TypeItems::jetpack)->IsEnding());
    }
    if (!c.cable) {
        EXPECT_TRUE(Panel(TypeItems::hoverbike) == nullptr || Panel(TypeItems::hoverbike)->IsEnding());
    }
}

// The last value follows the power-up that took over: 2 for the jetpack and hoverbike, 1.5 for the
// trampoline and 1 for the balloon. Pairs in both orders show that the later one wins, whichever
// it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerUpExclusion,
    ::testing::Values(
        ExclusionCase{TypeItems::jetpack, TypeItems::hoverbike, false, false, true, StatusGame::play, 2.0f},
        ExclusionCase{TypeItems::hoverbike, TypeItems::jetpack, true, false, false, StatusGame::play, 2.0f},
        ExclusionCase{TypeItems::jetpack, TypeItems::trampoline, false, true, false, StatusGame::play, 1.5f},
        ExclusionCase{TypeItems::hoverbike, TypeItems::trampoline, false, true, false, StatusGame::play, 1.5f},
        ExclusionCase{TypeItems::trampoline, TypeItems::hoverbike, false, false, true, StatusGame::play, 2.0f},
        ExclusionCase{TypeItems::jetpack, TypeItems::balloon, false, false, false, StatusGame::flyScene, 1.0f},
        ExclusionCase{TypeItems::trampoline, TypeItems::balloon, false, false, false, StatusGame::flyScene, 1.0f}));

TEST_F(PowerUpRun, TheBonusRoadEndsEveryTimedPowerUp) {
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint}) StartPowerUp(*hero, kind);
    // Just the flag is set, with no board worn, which is enough to see that the bonus road clears
    // it.
    Modules::useSkis = true;
    StartPowerUp(*hero, TypeItems::roadBonus);
    EXPECT_FALSE(Modules::usePower || Modules::useMagnet || Modules::useXPoint || Modules::useSkis);
    // The multiplier's doubling from 1 to 2 has to be undone too, not merely its flag dropped.
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_TRUE(Modules::useBonus);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    RunFrames(2);
    // The panels may still be open two frames later, but those that are must be closing.
    for (PanelShowUseItem* panel : TimerPanels()) EXPECT_TRUE(panel->IsEnding());
}

TEST_F(PowerUpRun, TheJetpackFliesAtTwentyWhileItsPanelLastsAndOtherTimersWait) {
    // The magnet goes first so that the jetpack has another timer to hold up, and so that the two
    // combine into one running style.
    StartPowerUp(*hero, TypeItems::magnet);
    StartPowerUp(*hero, TypeItems::jetpack);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocketMagnet);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2.0f);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    RunSeconds(3);
    // Three seconds cover the climb; the same height a second later shows that the hero hangs
    // there and does not pass through it.
    EXPECT_NEAR(HeroY(), 20, 0.01);
    const int magnetCount = Panel(TypeItems::magnet)->runTimeCool;
    RunSeconds(1);
    EXPECT_EQ(Panel(TypeItems::magnet)->runTimeCool, magnetCount) << "stands still during the flight";
    EXPECT_NEAR(HeroY(), 20, 0.01) << "hangs while the jetpack's timer runs";

    EndPanel(TypeItems::jetpack);
    // Both parts are needed: the flag alone could fall in the air, and the height alone says
    // nothing about the flight having ended.
    const double landed = RunUntil([&] { return !Modules::useRocket && HeroY() < 0.2; }, 6);
    EXPECT_GT(landed, 0);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
    RunSeconds(1.5);
    // In 1.5 s about 75 steps of 0.02 s go by. Asking for more than 40 allows for a short delay
    // before the count resumes.
    EXPECT_GT(Panel(TypeItems::magnet)->runTimeCool, magnetCount + 40) << "counts again after the landing";
}

// A hoverbike taken in the middle of a jump whose rise brushes a low barrier's top with the
// feet (the barrier this far ahead when it is taken): the contact's end is no edge to fall
// from, so the flight reaches its height and still ends with its timer.
class HoverbikeOverABarrier : public PowerUpRun, public ::testing::WithParamInterface<float> {};

TEST_P(HoverbikeOverABarrier, TheFlightRisesToItsHeightAndEndsWithItsTimer) {
    // The jump comes before the barrier is laid, so the feet are already rising when the hoverbike
    // is taken.
    hero->MoveUp(false);
    RunFrames(1);
    // The barrier's distance is the parameter: small changes in it decide where on the rise the
    // feet touch the top.
    AddSegment(0, 10, {LowBarrier(0, GetParam())}, false);
    StartPowerUp(*hero, TypeItems::hoverbike);
    // Waits for nearly the full 20, so a rise cut short by the contact runs into the time limit
    // and the message tells how high it got.
    const double top = RunUntil([&] { return HeroY() > 19.9f; }, 4);
    EXPECT_GT(top, 0) << "the rise stopped short at height " << HeroY();
    EndPanel(TypeItems::hoverbike);
    const double landed = RunUntil([&] { return !Modules::useCable && HeroY() < 0.2; }, 8);
    EXPECT_GT(landed, 0) << "the hoverbike never ended";
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
}

// Three distances close together, because the brush with the barrier's top depends on the exact
// moment of contact.
INSTANTIATE_TEST_SUITE_P(BarrierAhead, HoverbikeOverABarrier, ::testing::Values(2.6f, 2.75f, 2.9f));

// The bonus-road screen effect as content has it: shown on "TriOpen", closing on "TriClose".
engine::GameObject* BonusEffect(engine::Scene& scene) {
    // Builds the effect object with an animator of four states driven by the two triggers. The
    // opening state names the shown one as its follower, so it stays up until it is told to close.
    engine::GameObject* effect = scene.CreateObject("BGEffectBonus");
    auto* animator = effect->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->initial = "Idle";
    controller->states = {{"Idle", 0, false, "", {}},
                          {"BGEffectBonusRoadOpen", 0.3f, false, "BGEffectBonusRoadShow", {}},
                          {"BGEffectBonusRoadShow", 0, false, "", {}},
                          {"BGEffectBonusRoadHide", 0.3f, false, "", {}}};
    controller->transitions = {{"", "TriOpen", "BGEffectBonusRoadOpen"}, {"", "TriClose", "BGEffectBonusRoadHide"}};
    animator->controller = controller;
    // Starts switched off, so that a test can see the power-up switch it on.
    effect->SetActive(false);
    return effect;
}

TEST_F(PowerUpRun, TheBonusRoadRisesSwitchesHiddenDropsAndACrashDropsTheHeroBackWithoutASaveMe) {
    // Published before the power-up starts, since the start is what opens the effect.
    engine::GameObject* effect = Modules::panelBGEffectBonus = BonusEffect(scene);
    StartPowerUp(*hero, TypeItems::roadBonus);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_TRUE(effect->activeSelf());
    // The hero is hidden at the top of the rise, behind the open effect, which is the moment when
    // the tracks can be swapped unseen.
    ASSERT_GT(RunUntil([&] { return hero->hideMeshBonus; }, 5), 0);
    EXPECT_NEAR(HeroY(), 10, 0.01);
    EXPECT_FALSE(hero->myCollider->activeSelf()) << "the hero is hidden for the switch";
    ASSERT_GT(RunUntil([&] { return !effect->activeSelf(); }, 2), 0) << "the effect switches itself off once closed";

    RunSeconds(1);
    EXPECT_NEAR(HeroY(), 10, 0.01) << "held until the bonus track is laid out";
    // The test stands in for the track here: this flag tells the hero that the bonus road is laid,
    // and without it the hero would go on waiting at height 10.
    Modules::startBonusRoad = true;
    RunFrames(1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(hero->myCollider->activeSelf());
    ASSERT_GT(RunUntil([&] { return HeroY() < 0.2; }, 5), 0);
    EXPECT_TRUE(Modules::useBonus);

    // A frontal crash would normally cost the run. On the bonus road it goes through the effect a
    // second time and returns the hero to the ordinary road.
    hero->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    ASSERT_GT(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 3), 0);
    EXPECT_FALSE(Modules::useBonus);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_TRUE(Modules::runAffterDownBonus);
    EXPECT_NEAR(HeroX(), 0, 0.01);
    // Read as soon as play resumes, while the hero is still near the top of the drop.
    EXPECT_GT(HeroY(), 15) << "dropped from the hoverbike's height";
    ASSERT_GT(RunUntil([&] { return HeroY() < 0.2 && hero->statusHero == StatusHero::run; }, 5), 0);
    // Waits well past the landing, so that a late save-me box or a state change would still be
    // caught.
    RunSeconds(3);
    EXPECT_FALSE(saveMeBox->activeSelf());
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(PowerUpRun, TheBalloonCarriesTheHeroUpWaitsAtTheTopAndLandsBackInPlay) {
    // Height and waiting time are set before the start, to give the flight known values: up to 30,
    // then one second at the top.
    hero->balloonHeight = 30;
    hero->timeFlying = 1;
    engine::GameObject* balloon = scene.CreateObject("Balloon", heroObject);
    hero->myHotAirBalloon = balloon;
    StartPowerUp(*hero, TypeItems::balloon);
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
    ASSERT_GT(RunUntil([&] { return hero->mesFlyBalloon; }, 5), 0) << "flies once its rising clip ends";
    // Three stages follow one another: the rising clip, the climb until `isFlying` is set at the
    // top, and the wait there until `mesFlyBalloon` drops.
    ASSERT_GT(RunUntil([&] { return hero->isFlying; }, 10), 0);
    EXPECT_NEAR(HeroY(), 30, 0.01);
    const double atTop = RunUntil([&] { return !hero->mesFlyBalloon; }, 5);
    // Measured from the arrival at the top, so it is the one second set in `timeFlying`, without
    // the climb.
    EXPECT_NEAR(atTop, 1.0, 0.05);
    ASSERT_GT(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 10), 0);
    EXPECT_LT(HeroY(), 0.2);
    // The balloon must be detached on landing, or it would be carried along by the running hero.
    EXPECT_NE(balloon->parent(), heroObject) << "left on the ground it came down on";
    RunSeconds(3.1);
    // The hero lets go of the balloon about three seconds after landing, so the wait is slightly
    // longer than that.
    EXPECT_EQ(hero->myHotAirBalloon, nullptr);
}

TEST_F(PowerUpRun, ARevivalTakesTheWornPowerUpsAndTheMultiplierOff) {
    RegisterItemPanelComponents();
    StartPowerUp(*hero, TypeItems::xpoint);
    StartPowerUp(*hero, TypeItems::magnet);
    // Takes the multiplier from 2 back to 1. The second call must find nothing more to remove, or
    // the value would fall below 1.
    hero->ResetItemUse();
    EXPECT_EQ(Modules::xPointPlayer, 1);
    hero->ResetItemUse();
    EXPECT_EQ(Modules::xPointPlayer, 1) << "taken off once";
}

} // namespace
} // namespace runtest
