/*
 * Plays each queued key gesture as a one-line input script stamped with the current time, handing
 * it to a ScriptPlayer that Pump drives frame by frame.
 */
#include "engine/input/KeyGestures.h"

namespace engine::input {
namespace {

ScriptLine LineFor(KeyGesture gesture, double now) {
    using C = ScriptLine::Command;
    ScriptLine line;
    line.seconds = now;
    line.command = C::Swipe;
    switch (gesture) {
        case KeyGesture::SwipeLeft: line.swipe = {-1, 0}; break;
        case KeyGesture::SwipeRight: line.swipe = {1, 0}; break;
        case KeyGesture::SwipeUp: line.swipe = {0, 1}; break;
        case KeyGesture::SwipeDown: line.swipe = {0, -1}; break;
        case KeyGesture::DoubleTap: line.command = C::DoubleTap; break;
    }
    return line;
}

} // namespace

void KeyGestures::Pump(double now, glm::vec2 screenSize) {
    // A finished player is dropped before the queue is checked, so the next gesture can start in
    // this same call.
    if (playing_ && playing_->finished()) playing_.reset();
    if (!playing_) {
        if (queued_.empty()) return;
        playing_.emplace(std::vector<ScriptLine>{LineFor(queued_.front(), now)});
        queued_.pop_front();
    }
    playing_->Pump(now, screenSize);
}

} // namespace engine::input
