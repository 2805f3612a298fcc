#include "autopilot/Gestures.h"

#include <algorithm>

#include "engine/device/Device.h"

namespace autopilot {
namespace {

constexpr glm::vec2 kReferenceScreen{480, 800};
// Two start points on the screen's middle row, kept free of buttons during a run.
constexpr glm::vec2 kSwipeStarts[] = {{200, 400}, {280, 400}};
constexpr float kSwipeLength = 110;  // reference pixels, more than twice the widest threshold
constexpr double kFrame = 1.0 / 60.0;
constexpr double kDoubleTapGap = 0.05;  // well inside the 0.25 s window

} // namespace

glm::vec2 Gestures::ToScreen(glm::vec2 reference) {
    const engine::device::ScreenSize screen = engine::device::Screen();
    return reference * glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / kReferenceScreen;
}

void Gestures::Add(double at, engine::input::PointerAction action, glm::vec2 screen) {
    pending_.push_back({at, action, screen});
}

void Gestures::QueueSwipe(Swipe direction, double now) {
    static constexpr glm::vec2 kDirections[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    const glm::vec2 start = kSwipeStarts[swipeCount_++ % 2];
    const glm::vec2 end = start + kDirections[static_cast<int>(direction)] * kSwipeLength;
    using A = engine::input::PointerAction;
    // The press and the drag past the threshold land in one frame, so the move starts at once;
    // the finger lifts in the next frame.
    Add(now, A::Press, ToScreen(start));
    Add(now, A::Move, ToScreen((start + end) * 0.5f));
    Add(now, A::Move, ToScreen(end));
    Add(now + kFrame, A::Release, ToScreen(end));
}

void Gestures::QueueTap(glm::vec2 reference, double now) { QueueTapOnScreen(ToScreen(reference), now); }

void Gestures::QueueTapOnScreen(glm::vec2 screen, double now) {
    using A = engine::input::PointerAction;
    Add(now, A::Press, screen);
    Add(now + kFrame, A::Release, screen);
}

void Gestures::QueueDoubleTap(glm::vec2 reference, double now) {
    QueueTap(reference, now);
    QueueTap(reference, now + kDoubleTapGap);
}

void Gestures::Pump(double now) {
    constexpr double kEpsilon = 1e-9;
    std::stable_sort(pending_.begin(), pending_.end(), [](const Timed& a, const Timed& b) { return a.at < b.at; });
    std::size_t due = 0;
    while (due < pending_.size() && pending_[due].at <= now + kEpsilon) {
        engine::input::Push(pending_[due].action, pending_[due].screen);
        ++due;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}

} // namespace autopilot
