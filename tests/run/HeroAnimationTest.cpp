// Which clip each action plays in each running style, at which speed, and what the kind last
// started allows; the characters' content has a clip for every kind.
#include <set>

#include "RunFixture.h"
#include "engine/anim/Animation.h"
#include "run/HeroAnimation.h"

namespace runtest {
namespace {

using K = TypeAniRun;

enum class Action { run, left, right, jump, powerJump, roll, fall, endOfFlight };

// Turns one row's style and action into a kind through the same selection functions the table is
// meant to pin down. Running has no function of its own: the style is itself the kind to play. A
// style that has no clip for an action gives K::none, as a jump in runRocket does.
TypeAniRun KindFor(TypeAniRun style, Action action) {
    switch (action) {
        case Action::run: return style;
        case Action::left: return SideMoveKind(style, true);
        case Action::right: return SideMoveKind(style, false);
        case Action::jump: return JumpKind(style, false);
        case Action::powerJump: return JumpKind(style, true);
        case Action::roll: return DownKind(style);
        case Action::fall: return FallKind(style);
        case Action::endOfFlight: return EndOfFlightKind(style);
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enum; it gives the function a result on that path too.
    return K::none;
}

// One row: the kind expected for an action in a style, then how its clip must play. Where kind is
// K::none, speed and loop are never read, so those rows just hold 0 and false.
struct SelectionCase {
    TypeAniRun style;
    Action action;
    TypeAniRun kind;
    float speed;  // with numSpeedAni 3, moreSpeedAni 0, maxSpeedAni 1.75
    bool loop;
};

class AnimationSelectionTest : public RunTest, public ::testing::WithParamInterface<SelectionCase> {};

// Checks the choice first and the playback second. PlayKind records the kind in mesAniRunNow and
// starts a clip, whose state then has to carry the speed and loop flag of the row.
TEST_P(AnimationSelectionTest, PicksTheKindAndPlaysItsClipAtTheRuleSpeed) {
    const SelectionCase& c = GetParam();
    const TypeAniRun kind = KindFor(c.style, c.action);
    EXPECT_EQ(kind, c.kind) << AniKindOf(kind).name;
    // There is nothing to play for K::none, so the row ends once the choice itself has been
    // checked.
    if (kind == K::none) return;
    hero->PlayKind(kind);
    EXPECT_EQ(hero->mesAniRunNow, kind);
    const engine::AnimationState* playing = nullptr;
    // The playing state is searched for instead of looked up by name, because a kind may draw
    // among several clips: jumpNormal can start Jump or JumpSpin.
    for (const auto& [name, state] : hero->aniHero->states())
        if (state.playing) playing = &state;
    ASSERT_NE(playing, nullptr);
    EXPECT_FLOAT_EQ(playing->speed, c.speed);
    EXPECT_EQ(playing->loop, c.loop);
    // No frame runs after PlayKind, so the clip must still be at its very start.
    EXPECT_FLOAT_EQ(playing->time, 0);
}

// The running rows stop at the ceiling of 1.75, while side moves (2.25), jumps (5.25 or 6.0) and
// falls (3.0) go past it. Power jumps loop in the normal and magnet styles but not on skis. A
// flight's magnet style ends in the same fall as its plain one: runRocketMagnet gives fallRocket.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimationSelectionTest,
    ::testing::Values(SelectionCase{K::runNormal, Action::run, K::runNormal, 1.75f, true},
                      SelectionCase{K::runSkisMagnet, Action::run, K::runSkisMagnet, 1.75f, true},
                      SelectionCase{K::runNormal, Action::left, K::moveNormalLeft, 2.25f, false},
                      SelectionCase{K::runMagnet, Action::right, K::moveMagnetRight, 2.25f, false},
                      SelectionCase{K::runCable, Action::left, K::moveCableLeft, 2.25f, false},
                      SelectionCase{K::runRocketMagnet, Action::right, K::moveRocketMagnetRight, 2.25f, false},
                      SelectionCase{K::runNormal, Action::jump, K::jumpNormal, 5.25f, false},
                      SelectionCase{K::runNormal, Action::powerJump, K::jumpPower, 6.0f, true},
                      SelectionCase{K::runMagnet, Action::powerJump, K::jumpMagnetPower, 6.0f, true},
                      SelectionCase{K::runSkis, Action::powerJump, K::jumpSkisPower, 5.25f, false},
                      SelectionCase{K::runSkisMagnet, Action::jump, K::jumpSkisMagnet, 5.25f, false},
                      SelectionCase{K::runSkisMagnet, Action::roll, K::downSkisMagnet, 3.0f, false},
                      SelectionCase{K::runMagnet, Action::fall, K::fallMagnet, 3.0f, false},
                      SelectionCase{K::runRocket, Action::jump, K::none, 0, false},
                      SelectionCase{K::runCable, Action::roll, K::none, 0, false},
                      SelectionCase{K::runRocket, Action::fall, K::none, 0, false},
                      SelectionCase{K::runRocketMagnet, Action::endOfFlight, K::fallRocket, 3.0f, false},
                      SelectionCase{K::runCableMagnet, Action::endOfFlight, K::fallCable, 3.0f, false},
                      SelectionCase{K::runJumper, Action::endOfFlight, K::fallJumper, 3.0f, false},
                      SelectionCase{K::runJumper, Action::left, K::none, 0, false},
                      SelectionCase{K::runNormal, Action::endOfFlight, K::none, 0, false}));

using AnimationTest = RunTest;

TEST_F(AnimationTest, CapsApplyByKind) {
    // idleMenu and balloonDriver start with speedMore 1.0 (3.0) but are capped.
    hero->PlayKind(K::idleMenu);
    // idleMenu has a tighter limit than the general one: 3.0 comes down to 1.0 although
    // maxSpeedAni is 1.75.
    EXPECT_FLOAT_EQ(hero->aniHero->State("Idle")->speed, 1.0f);
    hero->PlayKind(K::balloonDriver);
    EXPECT_FLOAT_EQ(hero->aniHero->State("BalloonRide")->speed, 1.75f);
    // A lower ceiling slows the running clips; an addition never lifts them past it.
    Modules::maxSpeedAni = 1.2f;
    hero->PlayKind(K::runNormal);
    EXPECT_FLOAT_EQ(hero->aniHero->State("Run")->speed, 1.2f);
    Modules::maxSpeedAni = 10;
    Modules::moreSpeedAni = 0.5f;
    hero->PlayKind(K::runNormal);
    // With the ceiling out of the way at 10, the addition shows in full: 3.0 + 0.5 = 3.5.
    EXPECT_FLOAT_EQ(hero->aniHero->State("Run")->speed, 3.5f);
    // Kinds without a cap are never limited.
    Modules::maxSpeedAni = 0.5f;
    hero->PlayKind(K::jumpNormal);
    // The 0.5 in moreSpeedAni is still set here, yet the jump stays at 5.25, so neither the
    // ceiling nor the addition touches this kind.
    EXPECT_FLOAT_EQ(hero->aniHero->State(hero->aniHero->current())->speed, 5.25f);
}

// Covers both ways a clip can be missing: an empty list and a name the hero has no clip for. In
// each case mesAniRunNow keeps jumpNormal, and after the fall the jump is still refused, because
// permissions follow the kind last started.
TEST_F(AnimationTest, AMissingClipLeavesThePreviousKindAndItsPermissions) {
    hero->PlayKind(K::jumpNormal);
    ASSERT_FALSE(hero->CheckAniAllowJump());
    hero->clips[static_cast<std::size_t>(Index(K::fallNormal))].clear();
    hero->SetAniFalling();
    EXPECT_EQ(hero->statusHero, StatusHero::fall);  // the fall still counts
    EXPECT_EQ(hero->mesAniRunNow, K::jumpNormal);
    EXPECT_FALSE(hero->CheckAniAllowJump());
    hero->clips[static_cast<std::size_t>(Index(K::seeSideLeft))] = {"NoSuchClip"};
    hero->PlayKind(K::seeSideLeft);
    EXPECT_EQ(hero->mesAniRunNow, K::jumpNormal);
}

// The draw is random, so the test collects names over 20 plays. If both clips are equally likely,
// one of them stays unseen about once in 500,000 runs.
TEST_F(AnimationTest, AListDrawsAmongItsClipsAndAListOfOneIsAlwaysThatClip) {
    std::set<std::string> drawn;
    for (int i = 0; i < 20; ++i) {
        hero->PlayKind(K::jumpNormal);
        drawn.insert(hero->aniHero->current());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Jump", "JumpSpin"}));
    drawn.clear();
    for (int i = 0; i < 5; ++i) {
        hero->PlayKind(K::jumpPower);
        drawn.insert(hero->aniHero->current());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"JumpHigh"}));
}

// The permissions are ranges over the numeric values of TypeAniRun, so inserting or reordering
// enumerators shifts them. Kinds 12 to 19 allow neither a return to running nor a jump; 20 to 26
// allow a jump but still no return. Kind 11 is outside the basic running range, yet allows both.
TEST(AnimationPermissions, FollowTheKindRangesAndTheFlights) {
    for (int i = 0; i < kAniKindCount; ++i) {
        const auto kind = static_cast<TypeAniRun>(i);
        EXPECT_EQ(CheckAniRunBasic(kind), i >= 2 && i <= 10) << i;
        EXPECT_EQ(CheckAniAllowReturnRun(kind), i < 12 || i > 26) << i;
        EXPECT_EQ(CheckAniAllowJump(kind, {}), i < 12 || i > 19) << i;
    }
    // FlightFlags is filled by position: the first flag is set for the rocket, the last for the
    // skis. Rolling is refused on the rocket but allowed on skis, and either flag keeps skis from
    // being started.
    const FlightFlags rocket{true, false, false, false}, skis{false, false, false, true};
    EXPECT_FALSE(CheckAniAllowJump(K::runRocket, rocket));
    EXPECT_FALSE(CheckAniAllowDown(rocket));
    EXPECT_TRUE(CheckAniAllowDown(skis));
    EXPECT_FALSE(CheckAniAllowSkis(skis));
    EXPECT_FALSE(CheckAniAllowSkis(rocket));
    EXPECT_TRUE(CheckAniAllowSkis({}));
}

TEST(CharacterContentTest, SevenHeroesEachWithAClipOfPositiveLengthForEveryKind) {
    const CharacterContent& characters = GameCharacters();
    ASSERT_EQ(characters.heroes.size(), 7u);
    engine::Scene scene;
    for (std::size_t i = 0; i < characters.heroes.size(); ++i) {
        engine::GameObject* object = scene.Instantiate(*characters.heroes[i]);
        const auto* hero = object->GetComponent<HeroController>();
        ASSERT_NE(hero, nullptr);
        // Ids follow the order of the list, from 001 to 007, so reordering the heroes in the
        // content breaks this check.
        EXPECT_EQ(hero->idHero, "00" + std::to_string(i + 1));
        // Starts at 1, so the kind with value 0 needs no clip.
        for (int k = 1; k < kAniKindCount; ++k) {
            const auto& list = hero->clips[static_cast<std::size_t>(k)];
            ASSERT_FALSE(list.empty()) << hero->idHero << " " << AniKindOf(static_cast<TypeAniRun>(k)).name;
            for (const std::string& clip : list) EXPECT_GT(hero->aniHero->ClipLength(clip), 0) << clip;
        }
        // These two clips are held by name outside the clips table, so the loop over the kinds
        // does not reach them.
        for (const std::string& clip : {hero->aniActionMenu, hero->aniOhNoMenu})
            EXPECT_GT(hero->aniHero->ClipLength(clip), 0) << clip;
    }
    EXPECT_NE(characters.chaser, nullptr);
    EXPECT_NE(characters.carPolice, nullptr);
}

} // namespace
} // namespace runtest
