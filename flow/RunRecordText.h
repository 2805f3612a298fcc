#pragma once
// The run record's text form: what a replay of one run needs (see RunRecord.h), written and
// read back, deflated for storage and the network. Reading is bounded and checks every field.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/ReplyChannels.h"

namespace run_record {

// Bounds of a record: its packed and its text size, its input events and its length.
inline constexpr std::size_t kMaxPackedBytes = 64 * 1024;
inline constexpr std::size_t kMaxTextBytes = 1024 * 1024;
inline constexpr std::size_t kMaxEvents = 50000;
inline constexpr std::int64_t kMaxFrames = 24 * 3600 * 60;
// Bounds of the web replies a record keeps: how many, and the text of each.
inline constexpr std::size_t kMaxReplies = 256;
inline constexpr std::size_t kMaxReplyBytes = 4096;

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
    std::vector<engine::web::ChannelReply> replies;  // the replies that reached the run, in order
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

// A record's first frame is the first whose physics steps follow the reset: the current frame
// when the reset comes before its steps (a component's start), else the next (true).
bool FirstFrameIsNext();

// The game-state fields of a record's starting state, as the record writes them, and taken in
// from one (names the record reader accepted).
std::vector<std::pair<std::string, std::string>> CurrentState();
void TakeState(const std::vector<std::pair<std::string, std::string>>& state);

} // namespace run_record
