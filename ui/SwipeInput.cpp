/*
 * Feeds each frame's pointer events, in order, to a small state machine that drives the hero. A
 * press stores its start and checks for a double tap, moves are measured from that start until one
 * passes a threshold, and a release or a pause disarms it. The thresholds are shared: Awake
 * publishes their address in Modules and OnDestroy withdraws it.
 */
#include "ui/SwipeInput.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "core/Modules.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Canvas.h"
#include "run/HeroController.h"

namespace {

// Real pixels per reference pixel on each axis. On a screen 960 wide with a reference width of
// 480, x is 2, so a threshold of 50 means 100 real pixels.
glm::vec2 ScreenScale() {
    const engine::device::ScreenSize screen = engine::device::Screen();
    return {static_cast<float>(screen.width) / Modules::KTCScenes.x, static_cast<float>(screen.height) / Modules::KTCScenes.y};
}

} // namespace

void SwipeInput::Configure(engine::Params& params) {
    params.ReadOptional("minSwipeDistX", thresholds.minSwipeDistX);
    params.ReadOptional("minSwipeDistY", thresholds.minSwipeDistY);
}

void SwipeInput::Awake() {
    // The origin copies are taken before the sensitivity update, so they hold the configured
    // values.
    thresholds.originSwipeDistX = thresholds.minSwipeDistX;
    thresholds.originSwipeDistY = thresholds.minSwipeDistY;
    Modules::mainPageSwipe = &thresholds;
    Modules::UpdateValueSensitivity();
}

void SwipeInput::OnDestroy() {
    // Another instance may have published its own thresholds since; that pointer must stay.
    if (Modules::mainPageSwipe == &thresholds) Modules::mainPageSwipe = nullptr;
}

std::span<const engine::NamedMethod> SwipeInput::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&SwipeInput::ResetDoubleTap>("ResetDoubleTap"),
    };
    return methods;
}

void SwipeInput::Update() {
    // While paused a press held across the pause never completes a swipe.
    if (engine::Time().timeScale == 0) {
        InputButtonUp();
        return;
    }
    const std::vector<engine::input::PointerEvent>& events = engine::input::Events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const engine::input::PointerEvent& event = events[i];
        switch (event.action) {
            case engine::input::PointerAction::Press:
                // A press on a button of the run layer (pause, item buttons) is the button's.
                pressOnWidget_ = engine::EventOnWidget(scene(), i);
                if (!pressOnWidget_) InputButtonDown(event.position);
                break;
            case engine::input::PointerAction::Move:
                if (!pressOnWidget_) InputButtonStay(event.position);
                break;
            case engine::input::PointerAction::Release:
                pressOnWidget_ = false;
                InputButtonUp();
                break;
        }
    }
}

void SwipeInput::InputButtonDown(glm::vec2 position) {
    const float radius = 10.0f * ScreenScale().x;
    if (glm::length(position - oldTap) <= radius) {
        if (HeroController* hero = MainHero()) hero->UseSkis();
        // Forgetting the position stops a third quick press from pairing with the second; it
        // starts a new pair instead.
        oldTap = {-1000, -1000};
    } else {
        oldTap = position;
        Invoke("ResetDoubleTap", 0.25f);
    }
    // Also done for the second press of a double tap, which can therefore still become a swipe.
    startPos = position;
    firstSwipe = true;
}

void SwipeInput::InputButtonStay(glm::vec2 position) {
    if (!firstSwipe) return;
    const glm::vec2 d = position - startPos;
    const glm::vec2 scale = ScreenScale();
    std::string direction;
    // The longer axis decides. At scale 1 with thresholds of 50, a drag of (60, -70) is "down" and
    // (60, 40) is "right", while exactly 50 is not yet a swipe.
    if (std::abs(d.x) <= std::abs(d.y)) {
        if (std::abs(d.y) <= thresholds.minSwipeDistY * scale.y) return;
        direction = d.y > 0 ? "up" : "down";
    } else {
        if (std::abs(d.x) <= thresholds.minSwipeDistX * scale.x) return;
        direction = d.x > 0 ? "right" : "left";
    }
    // True for the first swipe since the last release. A press does not clear oldSwipe, so a
    // second press without a release in between passes false.
    const bool checkMoreMove = oldSwipe.empty();
    if (HeroController* hero = MainHero()) {
        if (direction == "up") hero->MoveUp(checkMoreMove);
        else if (direction == "down") hero->MoveDown(checkMoreMove);
        else if (direction == "right") hero->MoveRight(checkMoreMove);
        else hero->MoveLeft(checkMoreMove);
    }
    oldSwipe = direction;
    // The press is spent even when there is no hero to move.
    firstSwipe = false;
}

void SwipeInput::InputButtonUp() {
    oldSwipe.clear();
    firstSwipe = false;
}
