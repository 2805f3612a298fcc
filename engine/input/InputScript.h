#pragma once
// Input scripts: timed pointer gestures for headless runs and tests, one event a line.
//
//   # comment
//   menu+0.5 tap 240 400       # 0.5 s after the game last entered the state "menu"
//   play+2.0 swipe left        # also right, up, down
//   play+3.5 double_tap        # optional position, default the screen centre
//   4.2 press 100 400          # plain seconds since start (unscaled)
//   4.25 move 100 300
//   4.3 release 100 300
//   5.0 back
//   menu+1 pad a               # a gamepad button: a b x y start back up down left right
//   play+2 stick -0.9 0        # the stick's deflection (each axis -1..1, y up) from now on
//   play+2.3 stick 0 0         # ... back at rest
//   menu+3 key Tab             # a key by its window name ("Return", "Space", "Left Shift")
//   menu+3.2 key shift Tab     # with Shift held
//
// Pad, stick and key lines act as the real devices do (engine/input/Controls.h): in a run
// they play the bound gestures, in the menus they move the focus.
//
// Positions are reference pixels of the 480 x 800 screen, origin bottom left, y up; they are
// scaled to the real screen. Lines fire in file order: a line never fires before the one
// above it. An anchored line ("state+seconds") fires that long after an entry into the
// state, the latest one that is not older than the entry the previous anchored line used, so
// a script can follow a run, a crash, the menu and the next run in turn.
#include <glm/vec2.hpp>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Controls.h"

namespace engine::input {

struct ScriptLine {
    int lineNumber = 0;
    std::string anchorState;  // empty: plain seconds since start
    double seconds = 0;
    enum class Command { Press, Move, Release, Tap, DoubleTap, Swipe, Back, Pad, Stick, Key } command = Command::Tap;
    glm::vec2 position{240, 400};
    glm::vec2 swipe{0, 0};  // direction of a swipe; the deflection of a stick line
    PadButton pad = PadButton::A;
    std::string key;        // a key line's key name
    bool shift = false;
};

struct ParseResult {
    std::vector<ScriptLine> lines;
    std::string error;  // empty on success; else names the line
};
// Longest script file read; a longer one is refused (more than an hour of taps).
inline constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;

// `states` are the names an anchored line may use ("menu", "play", ...); an anchor that is
// not among them is an error. Empty: any name (for tests of the player itself).
// `offScreen`: how far (reference pixels) beyond each edge of the screen a position may lie;
// a run's record keeps pointer events that left the screen where they were.
ParseResult ParseScript(std::string_view text, std::span<const std::string> states = {}, float offScreen = 0);
// The margin a run's record allows its positions beyond the screen: one screen height.
inline constexpr float kRecordedOffScreen = 800;
ParseResult LoadScript(const std::filesystem::path& file, std::span<const std::string> states = {});

// Plays a parsed script into the input queue as the loop runs.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {}

    // Tells the player which game state is current; call once a frame before Pump.
    void ObserveState(std::string_view state, double now);
    // Pushes every event due at `now` (unscaled seconds) for this frame.
    void Pump(double now, glm::vec2 screenSize);
    bool finished() const { return next_ >= lines_.size() && pending_.empty(); }

private:
    struct Timed { double at; int action; glm::vec2 position; std::size_t line = 0; };
    struct Firing { double at; double entry; };  // when a line fires, and the entry it follows
    std::optional<Firing> FireTime(const ScriptLine& line) const;
    void Expand(const ScriptLine& line, double at);
    void Insert(const Timed& event);
    void Device(const ScriptLine& line);  // a pad, stick or key line, when due

    std::vector<ScriptLine> lines_;
    std::size_t next_ = 0;
    double previousFire_ = 0;
    double anchorFloor_ = -1;  // entry time the previous anchored line used
    std::vector<std::pair<std::string, double>> entries_;  // state, entry time (latest last)
    std::string currentState_;
    std::vector<Timed> pending_;  // expanded gesture events not yet due
};

} // namespace engine::input
