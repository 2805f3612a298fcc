#pragma once
// The run record: what a replay of one run needs and nothing more. It is taken from the reset
// before a run (the main page's ResetGame) to the run's game over: the game's version, the
// random generator's state and the physics steps' phase at the reset, the saved values that
// change a run (upgrade levels, hero and board, item counts, the guide, the track position it
// resumes), every input event with its frame, as input-script lines, and every web reply that
// reached the run (engine/web/ReplyChannels.h) with its frame. The outcome (score,
// coins, frames, and a hash of the run's course) closes it, so a replay can be compared with it.
//
// A replay starts a fresh headless game; at its first reset it takes the record's state and
// generator instead of its own and plays the recorded input frame by frame.
#include <cstdint>
#include <optional>

#include "flow/RunRecordText.h"

namespace run_record {

// ---- the live game ----
// At the start of the main page's reset: a new record begins (or, in a replay, the record is
// taken in).
void Begin();
// Once a frame, after the frame's physics steps: the frame joins the run's trail.
void Sample();
// At a run's game over: closes the record. Returns it, or nothing when this run has none (a
// replay, input past the bound, a run too long).
const Record* Finish();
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
// Once a frame, before the game reads input: pushes the record's events due in this frame and
// hands its replies of this frame to their channels.
void ReplayFrame();
const Outcome& ReplayOutcome();
// The replay is over: its run ended, or it ran past the record's length without ending.
bool ReplayOver();

} // namespace run_record
