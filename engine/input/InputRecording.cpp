/*
 * Keeps a list of input events stamped with their frame serial and turns it into script text on
 * request. Input.cpp reports every event through the Capture functions, whether a recording is on
 * or not, and Add decides what stays. StartRecording opens the list for growth, StopRecording ends
 * that, and RecordedScript formats what is there at 60 frames a second.
 */
#include "engine/input/InputRecording.h"

#include <fmt/format.h>

#include <glm/common.hpp>

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine::input {
namespace {

struct Captured {
    std::uint64_t frame;
    enum class Kind { Pointer, Back, Navigation } kind;
    PointerAction action = PointerAction::Press;
    glm::vec2 position{0};
    Navigation move = Navigation::Activate;
};

struct Capture {
    bool on = false;
    bool overflowed = false;
    std::uint64_t firstFrame = 0;
    std::size_t maxEvents = 0;
    std::vector<Captured> events;
};

Capture& CaptureState() {
    static Capture capture;
    return capture;
}

void Add(Captured event) {
    Capture& c = CaptureState();
    if (!c.on) {
        // The current frame's events are kept: a capture may start in the middle of a frame.
        if (!c.events.empty() && c.events.back().frame != event.frame) c.events.clear();
        // With recording off the list holds a single frame's events, so it stays small. This also
        // means a stopped recording lasts only until an event from a different frame arrives;
        // RecordedScript has to be called before that.
        c.events.push_back(event);
        return;
    }
    if (c.events.size() >= c.maxEvents) {
        c.overflowed = true;
        return;
    }
    c.events.push_back(event);
}

// Gives words that ParseLine accepts as a command with its argument. Next and Previous go out as
// Tab keys because no pad button stands for them.
std::string_view MoveLine(Navigation move) {
    switch (move) {
        case Navigation::Next: return "key Tab";
        case Navigation::Previous: return "key shift Tab";
        case Navigation::Up: return "pad up";
        case Navigation::Down: return "pad down";
        case Navigation::Left: return "pad left";
        case Navigation::Right: return "pad right";
        case Navigation::Activate: return "pad a";
    }
    return "pad a";
}

std::string_view ActionWord(PointerAction action) {
    switch (action) {
        case PointerAction::Press: return "press";
        case PointerAction::Move: return "move";
        case PointerAction::Release: return "release";
    }
    return "move";
}

} // namespace

void StartRecording(std::uint64_t firstFrame, std::size_t maxEvents) {
    Capture& c = CaptureState();
    // Events from before firstFrame go, since the unsigned subtraction in RecordedScript would
    // wrap for them.
    std::erase_if(c.events, [firstFrame](const Captured& e) { return e.frame < firstFrame; });
    c.on = true;
    c.overflowed = false;
    c.firstFrame = firstFrame;
    c.maxEvents = maxEvents;
}

void StopRecording() { CaptureState().on = false; }
bool RecordingOverflowed() { return CaptureState().overflowed; }

std::string RecordedScript(glm::vec2 screenSize) {
    const Capture& c = CaptureState();
    // On a 960 x 1600 screen the factor is 0.5 on both axes, so a press at (480, 800) is written
    // as 240 400. Both sides of screenSize must be non-zero.
    const glm::vec2 toReference = glm::vec2(480, 800) / screenSize;
    std::string out;
    for (const Captured& e : c.events) {
        // An event 90 frames after firstFrame is written as 1.500.
        const double seconds = static_cast<double>(e.frame - c.firstFrame) / 60.0;
        out += fmt::format("{:.3f} ", seconds);
        if (e.kind == Captured::Kind::Back) out += "back";
        else if (e.kind == Captured::Kind::Navigation) out += MoveLine(e.move);
        else {
            // A drag may leave the window (and the autopilot taps what it can reach beyond the
            // screen); a record keeps such positions up to its margin.
            const glm::vec2 p = glm::clamp(e.position * toReference, glm::vec2(-kRecordedOffScreen),
                                           glm::vec2(480, 800) + kRecordedOffScreen);
            out += fmt::format("{} {} {}", ActionWord(e.action), p.x, p.y);
        }
        out += '\n';
    }
    return out;
}

void CapturePointer(PointerAction action, glm::vec2 position) {
    Add({FrameSerial(), Captured::Kind::Pointer, action, position});
}
void CaptureBack() { Add({FrameSerial(), Captured::Kind::Back}); }
void CaptureNavigation(Navigation move) {
    Add({FrameSerial(), Captured::Kind::Navigation, PointerAction::Press, glm::vec2(0), move});
}

} // namespace engine::input
