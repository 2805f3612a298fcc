#pragma once
// How widgets take the pointer. The canvas finds the widget drawn on top under a press and
// walks up from it: the nearest object that takes presses gets the press, the nearest that
// takes drags gets the drag. A drag of an enclosing scroll view, once the pointer has moved
// far enough, takes the pointer from a pressed button, which then does not click.
#include <glm/vec2.hpp>

namespace engine {

struct PointerInfo {
    glm::vec2 position{0};       // canvas reference pixels
    glm::vec2 pressPosition{0};
    glm::vec2 delta{0};          // since the last event
    bool inside = true;          // over the widget that took the press
};

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual bool TakesPress() const { return false; }
    virtual bool TakesDrag() const { return false; }
    virtual void OnPointerDown(const PointerInfo&) {}
    // While pressed and not dragged: the pointer moved (`inside` says whether it is still over).
    virtual void OnPointerMove(const PointerInfo&) {}
    // Released; `inside` means over the widget that took the press, which makes a click.
    virtual void OnPointerUp(const PointerInfo&) {}
    // A drag of an enclosing widget took the pointer: the press ends with no click.
    virtual void OnPressCancelled() {}
    virtual void OnBeginDrag(const PointerInfo&) {}
    virtual void OnDrag(const PointerInfo&) {}
    virtual void OnEndDrag(const PointerInfo&) {}
};

// Editing keys for the focused input field (the text itself arrives as UTF-8).
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter };

} // namespace engine
