#pragma once
// The run record: what a replay of one run needs and nothing more. It is taken from the reset
// before a run (the main page's ResetGame) to the run's game over: the game's version, the
// random generator's state and the physics steps' phase at the reset, the saved values that
// change a run (upgrade levels, hero and board, item counts, the guide, the track position it
// resumes), and every input event with its frame, as input-script lines. The outcome (score,
// coins, frames, and a hash of the run's course) closes it, so a replay can be compared with it.
//
// A replay starts a fresh headless game; at its first reset it takes the record's state and
// generator instead of its own and plays the recorded input frame by frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace run_record {

// Bounds of a record: its packed and its text size, its input events and its length.
inline constexpr std::size_t kMaxPackedBytes = 64 * 1024;
inline constexpr std::size_t kMaxTextBytes = 1024 * 1024;
inline constexpr std::size_t kMaxEvents = 50000;
inline constexpr std::int64_t kMaxFrames = 24 * 3600 * 60;

struct Record {
    std::string version;
    std::array<std::uint32_t, 4> seed{};  // the generator's state at the reset
    double phase = 0;  // scaled time since the last physics step when the record's first frame starts
    int screenWidth = 480, screenHeight = 800;
    std::vector<std::pair<std::string, std::string>> state;  // field name, value as text
    std::int64_t frames = 0;  // frames from the reset to the game over
    int score = 0;            // the run's score, rounded as the score post rounds it
    int coins = 0;
    std::uint64_t runHash = 0;  // the run's trail: hero, state, score and coins of every frame
    std::string input;            // input-script lines, times from the reset
};

// The game's version a record is valid for.
std::string_view GameVersion();

std::string Write(const Record& record);
// A record from its text: every field once, known state names with values the game can hold,
// an input section the script parser accepts with plain times only. Nothing, with `error`
// naming the first fault, otherwise.
std::optional<Record> Read(std::string_view text, std::string& error);
// The deflated text, as it is stored and sent.
std::string Pack(const Record& record);
std::optional<Record> Unpack(std::string_view packed, std::string& error);

// ---- the live game ----
// At the start of the main page's reset: a new record begins (or, in a replay, the record is
// taken in).
void Begin();
// Once a frame, after the frame's physics steps: the frame joins the run's trail.
void Sample();
// At a run's game over: closes the record.
void Finish();
// The last run closed since the process started, if any.
const std::optional<Record>& LastRecord();

// ---- a replay ----
struct Outcome {
    bool begun = false;  // the record's reset has happened
    bool ended = false;  // the replayed run reached its game over
    std::int64_t frames = 0;
    int score = 0;
    float exactScore = 0;
    int coins = 0;
    std::uint64_t runHash = 0;
};
// The next Begin takes this record in instead of starting one.
void ReplayNext(Record record);
// Once a frame, before the game reads input: pushes the record's events due in this frame.
void ReplayFrame();
const Outcome& ReplayOutcome();
// The replay is over: its run ended, or it ran past the record's length without ending.
bool ReplayOver();

} // namespace run_record
