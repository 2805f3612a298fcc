#pragma once
// Which clip the hero plays: every animation kind (TypeAniRun), its clip field and how it is
// played, the choice of kind for an action in a running style, and the permission tests that
// read the current kind. The kind last started doubles as state: it decides whether the hero
// may jump or call up a board and when running resumes, so the numbers are load-bearing.
#include <array>
#include <cstdint>
#include <string_view>

enum class TypeAniRun : std::int32_t {
    none = 0,
    idleMenu = 1,
    runNormal = 2,
    runMagnet = 3,
    runSkis = 4,
    runSkisMagnet = 5,
    runRocket = 6,
    runRocketMagnet = 7,
    runCable = 8,
    runCableMagnet = 9,
    runJumper = 10,
    runBonus = 11,
    jumpNormal = 12,
    jumpPower = 13,
    jumpMagnet = 14,
    jumpMagnetPower = 15,
    jumpSkis = 16,
    jumpSkisPower = 17,
    jumpSkisMagnet = 18,
    jumpSkisMagnetPower = 19,
    fallNormal = 20,
    fallMagnet = 21,
    fallSkis = 22,
    fallSkisMagnet = 23,
    fallRocket = 24,
    fallCable = 25,
    fallJumper = 26,
    moveNormalLeft = 27,
    moveMagnetLeft = 28,
    moveSkisLeft = 29,
    moveSkisMagnetLeft = 30,
    moveRocketLeft = 31,
    moveRocketMagnetLeft = 32,
    moveCableLeft = 33,
    moveCableMagnetLeft = 34,
    moveNormalRight = 35,
    moveMagnetRight = 36,
    moveSkisRight = 37,
    moveSkisMagnetRight = 38,
    moveRocketRight = 39,
    moveRocketMagnetRight = 40,
    moveCableRight = 41,
    moveCableMagnetRight = 42,
    downNormal = 43,
    downMagnet = 44,
    downSkis = 45,
    downSkisMagnet = 46,
    callSkis = 47,
    balloonUp = 48,
    balloonDown = 49,
    balloonDriver = 50,
    seeSideLeft = 51,
    seeSideRight = 52,
    wallLeftSkis = 53,
    wallRightSkis = 54,
    wallLeftSkisMagnet = 55,
    wallRightSkisMagnet = 56,
    dieFront = 57,
    dieBack = 58,
    dieBackScene = 59,
    dieCatch = 60,
};
inline constexpr int kAniKindCount = 61;

constexpr int Index(TypeAniRun kind) { return static_cast<int>(kind); }

// How a kind is played. The run rule (speedAdd moreSpeedAni, cap maxSpeedAni) reads the game
// state when the clip starts, so these name the source rather than hold a number.
enum class SpeedAdd : std::uint8_t { zero, moreSpeedAni };
enum class SpeedCap : std::uint8_t { none, one, maxSpeedAni };

struct AniKind {
    std::string_view name;       // as the code writes it ("runNormal")
    std::string_view clipField;  // the hero's clip field in content ("aniRunNormal"); empty for none
    bool list = false;           // the field lists several clips, one drawn at random each time
    bool loop = false;
    float speedMore = 1.0f;
    SpeedAdd speedAdd = SpeedAdd::zero;
    SpeedCap cap = SpeedCap::none;
};

// The kind's entry; every value 0..60 has one.
const AniKind& AniKindOf(TypeAniRun kind);

// The three numbers a clip start takes, with the run rule resolved from the game state.
// A maxSpeed of -1 means no cap.
struct AniPlay {
    bool loop;
    float speedMore;
    float speedAdd;
    float maxSpeed;
};
AniPlay AniPlayOf(TypeAniRun kind);

// The speed a clip plays at: numSpeedAni × speedMore + speedAdd, lowered to maxSpeed unless
// that is -1.
float ClipSpeed(float numSpeedAni, float speedMore, float speedAdd, float maxSpeed);

// ---- the kind of an action in a running style; none where the style has no clip for it ----
TypeAniRun SideMoveKind(TypeAniRun style, bool left);
TypeAniRun JumpKind(TypeAniRun style, bool power);
TypeAniRun DownKind(TypeAniRun style);
TypeAniRun FallKind(TypeAniRun style);
TypeAniRun EndOfFlightKind(TypeAniRun style);

// ---- permission tests on the kind last started and the flying power-ups in force ----
struct FlightFlags {
    bool useRocket = false, useJumper = false, useCable = false, useSkis = false;
    bool Flying() const { return useRocket || useJumper || useCable; }
};
FlightFlags CurrentFlightFlags();  // from the game state

bool CheckAniRunBasic(TypeAniRun now);         // runNormal … runJumper (2 … 10)
bool CheckAniAllowReturnRun(TypeAniRun now);   // none of jumpNormal … fallJumper (12 … 26)
bool CheckAniAllowJump(TypeAniRun now, const FlightFlags& flags);
bool CheckAniAllowDown(const FlightFlags& flags);
bool CheckAniAllowSkis(const FlightFlags& flags);
