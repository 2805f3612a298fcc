/*
 * Answers, from two constant tables, which clip kind an action starts, how that kind is played and
 * whether the kind now playing permits an action. The running style picks a row of kStyles, the
 * resulting kind's number picks an entry of kKinds, and AniPlayOf resolves that entry into numbers
 * that ClipSpeed can combine. Both tables and the range tests rest on the numeric order of
 * TypeAniRun, so inserting or moving a kind in the enum means changing the tables with it. Nothing
 * is stored between calls: speeds and flight flags are read from Modules each time.
 */
#include "run/HeroAnimation.h"

#include "core/Modules.h"

namespace {

using K = TypeAniRun;
constexpr SpeedAdd kZero = SpeedAdd::zero;
constexpr SpeedAdd kMore = SpeedAdd::moreSpeedAni;
constexpr SpeedCap kNone = SpeedCap::none;

// The run rule: looping, speedMore 1.0, speedAdd moreSpeedAni, cap maxSpeedAni.
constexpr AniKind Run(std::string_view name, std::string_view field) {
    return {name, field, false, true, 1.0f, kMore, SpeedCap::maxSpeedAni};
}
constexpr AniKind Once(std::string_view name, std::string_view field, float speedMore = 1.0f) {
    return {name, field, false, false, speedMore, kZero, kNone};
}
// Played once, from a list of clips.
constexpr AniKind OnceOfList(std::string_view name, std::string_view field, float speedMore = 1.0f) {
    return {name, field, true, false, speedMore, kZero, kNone};
}
// Loops as a run does, but without the run rule's added speed and cap. Only the two power jumps
// without a board use it; those on a board play once.
constexpr AniKind LoopOfList(std::string_view name, std::string_view field, float speedMore) {
    return {name, field, true, true, speedMore, kZero, kNone};
}

// Indexed by the kind's number.
constexpr std::array<AniKind, kAniKindCount> kKinds = {{
    {"none", "", false, false, 1.0f, kZero, kNone},
    {"idleMenu", "aniIdleMenu", false, true, 1.0f, kZero, SpeedCap::one},
    Run("runNormal", "aniRunNormal"),
    Run("runMagnet", "aniRunMagnet"),
    Run("runSkis", "aniRunSkis"),
    Run("runSkisMagnet", "aniRunSkisMagnet"),
    Run("runRocket", "aniRunRocket"),
    Run("runRocketMagnet", "aniRunRocketMagnet"),
    Run("runCable", "aniRunCable"),
    Run("runCableMagnet", "aniRunCableMagnet"),
    // Played once at the trampoline's start (with its own numbers); the run rule when running resumes.
    Run("runJumper", "aniRunJumper"),
    Once("runBonus", "aniRunBonus"),
    OnceOfList("jumpNormal", "aniJumpNormal", 1.75f),
    LoopOfList("jumpPower", "aniJumpPower", 2.0f),
    OnceOfList("jumpMagnet", "aniJumpMagnet", 1.75f),
    LoopOfList("jumpMagnetPower", "aniJumpMagnetPower", 2.0f),
    OnceOfList("jumpSkis", "aniJumpSkis", 1.75f),
    OnceOfList("jumpSkisPower", "aniJumpSkisPower", 1.75f),
    OnceOfList("jumpSkisMagnet", "aniJumpSkisMagnet", 1.75f),
    OnceOfList("jumpSkisMagnetPower", "aniJumpSkisMagnetPower", 1.75f),
    Once("fallNormal", "aniFallNormal"),
    Once("fallMagnet", "aniFallMagnet"),
    Once("fallSkis", "aniFallSkis"),
    Once("fallSkisMagnet", "aniFallSkisMagnet"),
    Once("fallRocket", "aniFallRocket"),
    Once("fallCable", "aniFallCable"),
    Once("fallJumper", "aniFallJumper"),
    Once("moveNormalLeft", "aniLeftNormal", 0.75f),
    Once("moveMagnetLeft", "aniLeftMagnet", 0.75f),
    Once("moveSkisLeft", "aniLeftSkis", 0.75f),
    Once("moveSkisMagnetLeft", "aniLeftSkisMagnet", 0.75f),
    Once("moveRocketLeft", "aniLeftRocket", 0.75f),
    Once("moveRocketMagnetLeft", "aniLeftRocketMagnet", 0.75f),
    OnceOfList("moveCableLeft", "aniLeftCable", 0.75f),
    OnceOfList("moveCableMagnetLeft", "aniLeftCableMagnet", 0.75f),
    Once("moveNormalRight", "aniRightNormal", 0.75f),
    Once("moveMagnetRight", "aniRightMagnet", 0.75f),
    Once("moveSkisRight", "aniRightSkis", 0.75f),
    Once("moveSkisMagnetRight", "aniRightSkisMagnet", 0.75f),
    Once("moveRocketRight", "aniRightRocket", 0.75f),
    Once("moveRocketMagnetRight", "aniRightRocketMagnet", 0.75f),
    OnceOfList("moveCableRight", "aniRightCable", 0.75f),
    OnceOfList("moveCableMagnetRight", "aniRightCableMagnet", 0.75f),
    OnceOfList("downNormal", "aniDownNormal"),
    OnceOfList("downMagnet", "aniDownMagnet"),
    OnceOfList("downSkis", "aniDownSkis"),
    OnceOfList("downSkisMagnet", "aniDownSkisMagnet"),
    Once("callSkis", "aniCallSkis"),
    Once("balloonUp", "aniMoveUp"),
    Once("balloonDown", "aniMoveDown"),
    {"balloonDriver", "aniDriver", false, true, 1.0f, kZero, SpeedCap::maxSpeedAni},
    Once("seeSideLeft", "aniSideLeft"),
    Once("seeSideRight", "aniSideRight"),
    Once("wallLeftSkis", "aniLeftSkisWall"),
    Once("wallRightSkis", "aniRightSkisWall"),
    Once("wallLeftSkisMagnet", "aniLeftSkisWallMagnet"),
    Once("wallRightSkisMagnet", "aniRightSkisWallMagnet"),
    Once("dieFront", "aniDieFront"),
    Once("dieBack", "aniDieBack"),
    Once("dieBackScene", "aniDieBackScene"),
    Once("dieCatch", "aniDieCatch"),
}};

// Inclusive at both ends and purely numeric: a range takes in whatever kinds the enum holds
// between its ends.
bool Between(TypeAniRun kind, TypeAniRun first, TypeAniRun last) {
    return Index(kind) >= Index(first) && Index(kind) <= Index(last);
}

// Per running style (runNormal … runJumper, in order), the kinds its actions start.
struct StyleKinds {
    // The rows below are filled by position and all fields share one type, so swapping two fields
    // here would compile and exchange their actions.
    K left, right, jump, jumpPower, down, fall, endOfFlight;
};
// Row 0 is runNormal and row 8 is runJumper. The four ground styles have no end of flight; the
// rocket and cable styles have only side moves and an end, shared with their magnet variant; the
// jumper has only its end.
constexpr std::array<StyleKinds, 9> kStyles = {{
    {K::moveNormalLeft, K::moveNormalRight, K::jumpNormal, K::jumpPower, K::downNormal, K::fallNormal, K::none},
    {K::moveMagnetLeft, K::moveMagnetRight, K::jumpMagnet, K::jumpMagnetPower, K::downMagnet, K::fallMagnet, K::none},
    {K::moveSkisLeft, K::moveSkisRight, K::jumpSkis, K::jumpSkisPower, K::downSkis, K::fallSkis, K::none},
    {K::moveSkisMagnetLeft, K::moveSkisMagnetRight, K::jumpSkisMagnet, K::jumpSkisMagnetPower, K::downSkisMagnet,
     K::fallSkisMagnet, K::none},
    {K::moveRocketLeft, K::moveRocketRight, K::none, K::none, K::none, K::none, K::fallRocket},
    {K::moveRocketMagnetLeft, K::moveRocketMagnetRight, K::none, K::none, K::none, K::none, K::fallRocket},
    {K::moveCableLeft, K::moveCableRight, K::none, K::none, K::none, K::none, K::fallCable},
    {K::moveCableMagnetLeft, K::moveCableMagnetRight, K::none, K::none, K::none, K::none, K::fallCable},
    {K::none, K::none, K::none, K::none, K::none, K::none, K::fallJumper},
}};

// runSkis (4) minus runNormal (2) gives row 2. A kind that is no running style, such as runBonus
// (11) or a side move, gives nullptr, which the choosers below turn into none. They therefore need
// the style, not the action clip now playing.
const StyleKinds* StyleOf(TypeAniRun style) {
    if (!Between(style, K::runNormal, K::runJumper)) return nullptr;
    return &kStyles[static_cast<std::size_t>(Index(style) - Index(K::runNormal))];
}

} // namespace

// A number outside the table falls back to entry 0, none, so the reference is valid for any input.
// The entries are static and outlive every caller.
const AniKind& AniKindOf(TypeAniRun kind) {
    const int i = Index(kind);
    return kKinds[static_cast<std::size_t>(i >= 0 && i < kAniKindCount ? i : 0)];
}

// The result is a snapshot: a later change of moreSpeedAni or maxSpeedAni reaches a clip only
// through another call.
AniPlay AniPlayOf(TypeAniRun kind) {
    const AniKind& k = AniKindOf(kind);
    const float add = k.speedAdd == SpeedAdd::moreSpeedAni ? Modules::moreSpeedAni : 0.0f;
    // The marker for no cap, which ClipSpeed compares exactly; a computed value must not take its
    // place.
    float cap = -1.0f;
    if (k.cap == SpeedCap::one) cap = 1.0f;
    else if (k.cap == SpeedCap::maxSpeedAni) cap = Modules::maxSpeedAni;
    return {k.loop, k.speedMore, add, cap};
}

// The cap applies after the addition: 1.2 × 1.0 + 0.5 is 1.7, which a cap of 1.5 lowers to 1.5. It
// never raises a slower clip.
float ClipSpeed(float numSpeedAni, float speedMore, float speedAdd, float maxSpeed) {
    const float speed = numSpeedAni * speedMore + speedAdd;
    return maxSpeed != -1.0f && speed > maxSpeed ? maxSpeed : speed;
}

// runJumper has a row but no side moves, so it yields none just like a kind without a row.
TypeAniRun SideMoveKind(TypeAniRun style, bool left) {
    const StyleKinds* s = StyleOf(style);
    return s ? (left ? s->left : s->right) : K::none;
}

TypeAniRun JumpKind(TypeAniRun style, bool power) {
    const StyleKinds* s = StyleOf(style);
    return s ? (power ? s->jumpPower : s->jump) : K::none;
}

TypeAniRun DownKind(TypeAniRun style) {
    const StyleKinds* s = StyleOf(style);
    return s ? s->down : K::none;
}

TypeAniRun FallKind(TypeAniRun style) {
    const StyleKinds* s = StyleOf(style);
    return s ? s->fall : K::none;
}

TypeAniRun EndOfFlightKind(TypeAniRun style) {
    const StyleKinds* s = StyleOf(style);
    return s ? s->endOfFlight : K::none;
}

// Filled by position, so the order must match the fields of FlightFlags; all four are bools and a
// swap would go unnoticed.
FlightFlags CurrentFlightFlags() {
    return {Modules::useRocket, Modules::useJumper, Modules::useCable, Modules::useSkis};
}

bool CheckAniRunBasic(TypeAniRun now) { return Between(now, K::runNormal, K::runJumper); }

// Only jumps and falls hold back the run clip; side moves (from 27), down kinds (from 43) and
// runBonus (11) let it return.
bool CheckAniAllowReturnRun(TypeAniRun now) { return !Between(now, K::jumpNormal, K::fallJumper); }

// The range stops at 19, so the falls (20 to 26) do not block a jump, while any flight does.
bool CheckAniAllowJump(TypeAniRun now, const FlightFlags& flags) {
    return !Between(now, K::jumpNormal, K::jumpSkisMagnetPower) && !flags.Flying();
}

// The kind now playing is not asked, so going down is allowed in mid-jump too.
bool CheckAniAllowDown(const FlightFlags& flags) { return !flags.Flying(); }

bool CheckAniAllowSkis(const FlightFlags& flags) { return !flags.useSkis && !flags.Flying(); }
