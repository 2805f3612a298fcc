/*
 * Keeps the current frame's input in one function-local static that the pushes fill, the getters
 * expose by reference and BeginFrame empties. Each push tells the recorder first, under the serial
 * of the frame in progress, and then changes the frame.
 */
#include "engine/input/Input.h"

#include "engine/input/InputRecording.h"

namespace engine::input {
namespace {
struct InputFrame {
    std::vector<PointerEvent> events;
    PointerState pointer;
    bool back = false;
    std::vector<Navigation> navigation;
    std::uint64_t serial = 0;
};
InputFrame& Current() {
    static InputFrame frame;
    return frame;
}
} // namespace

const std::vector<PointerEvent>& Events() { return Current().events; }
const PointerState& Pointer() { return Current().pointer; }
bool BackPressed() { return Current().back; }
const std::vector<Navigation>& NavigationEvents() { return Current().navigation; }
std::uint64_t FrameSerial() { return Current().serial; }

void BeginFrame() {
    // The pointer's held flag and position are left alone because they describe a lasting state,
    // while the flags and lists belong to one frame.
    InputFrame& f = Current();
    f.events.clear();
    f.pointer.pressedThisFrame = false;
    f.pointer.releasedThisFrame = false;
    f.back = false;
    f.navigation.clear();
    f.serial += 1;
}

// A press and a release in the same frame leave both flags set and held false; only the event list
// shows their order.
void Push(PointerAction action, glm::vec2 position) {
    InputFrame& f = Current();
    CapturePointer(action, position);
    f.events.push_back({action, position});
    f.pointer.position = position;
    switch (action) {
        case PointerAction::Press:
            f.pointer.held = true;
            f.pointer.pressedThisFrame = true;
            break;
        case PointerAction::Release:
            f.pointer.held = false;
            f.pointer.releasedThisFrame = true;
            break;
        case PointerAction::Move: break;
    }
}

void PushBack() {
    CaptureBack();
    Current().back = true;
}
void PushNavigation(Navigation move) {
    CaptureNavigation(move);
    Current().navigation.push_back(move);
}

// The serial goes on counting rather than restarting, so code comparing serials to act once a
// frame does not mistake the new state for a frame already handled.
void Reset() { Current() = InputFrame{.serial = Current().serial + 1}; }

} // namespace engine::input
