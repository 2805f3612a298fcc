#pragma once
// The keyboard's and gamepads' way through the menus: a focus that moves over the widgets
// the pointer could press now (so over the top-most open page or dialog), shown as a ring.
// Next / Previous go in reading order (rows from the top; in each row along the text
// direction) and wrap round; Up / Down / Left / Right go to the nearest widget that way (a
// focused slider takes Left / Right as a change of its value); Activate taps the focused
// widget. The first move focuses the first widget; an Activate while no ring shows does
// nothing here (a page may act on it); a press of the pointer hides the ring until the next move. A widget scrolled out of sight is scrolled into view when focused.
#include "engine/widgets/DrawList.h"

namespace engine {

class Component;
class Scene;
class Selectable;

// Applies this frame's navigation (engine::input); every canvas calls it from its Update,
// and it acts once a frame.
void FollowNavigation(const Scene& scene);
// The widget the ring is on, or nothing while no ring shows.
const Selectable* FocusedWidget();
// A widget going away (or disabled) loses the focus.
void ForgetFocus(const Component& widget);
// The ring around a widget's screen bounds (pixels), `scale` pixels per reference pixel; it
// reaches kFocusRingReach reference pixels out. Its corners follow the widget's shape:
// `cornerRadius` in reference pixels (0 square, Sprite::kRound for a disc).
inline constexpr float kFocusRingReach = 9;
void EmitFocusRing(UiDrawList& out, const Rect& bounds, float scale, float cornerRadius = 0);

} // namespace engine
