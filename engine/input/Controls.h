#pragma once
// Keys and gamepads, turned into what the game already understands. While a run is played
// (Mode::Run) the run's actions become pointer gestures (a swipe each way, a double tap) and
// the pause becomes the back key, so the run only ever reads pointer input; in the menus
// (Mode::Menu) the same keys and buttons move the focus over the widgets (Navigation events,
// read by engine/widgets/FocusNavigation.h). The game names the mode once a frame.
//
//   action      default key   gamepad (in a run)
//   left        Left          d-pad or stick left
//   right       Right         d-pad or stick right
//   jump        Up            A, d-pad or stick up
//   roll        Down          B, d-pad or stick down
//   hoverboard  Space         X (the double tap)
//   pause       P             Start (Escape and the pad's Back are the back key everywhere)
//   item button               Y (the game presses one of its run's item buttons: TakeItemPress)
//
// In the menus: Tab / Shift+Tab, the arrows and the d-pad or stick move the focus; Enter,
// Space and A activate the focused widget; B, Back and Start are the back key.
//
// Keys are named as the window names them ("Left", "Space", "P", "Keypad 4"). A key bound to
// an action counts in a run only; rebinding takes the next key pressed (StartKeyCapture).
#include <glm/vec2.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine::input {

enum class Mode { Menu, Run };
// The game says which, every frame (or whenever it changes).
void SetMode(Mode mode);
Mode CurrentMode();

enum class Action { Left, Right, Jump, Roll, Hoverboard, Pause };
inline constexpr std::size_t kActionCount = 6;
// "left", "right", "jump", "roll", "hoverboard", "pause".
std::string_view ActionName(Action action);

struct KeyBindings {
    std::array<std::string, kActionCount> keys;  // by Action

    static KeyBindings Defaults();
    const std::string& KeyOf(Action action) const { return keys[static_cast<std::size_t>(action)]; }
    // Binds the key to the action; an action that had the key before takes this one's old key.
    void Bind(Action action, std::string_view key);
    // The names separated by ";", each in letters, digits, "-" and "." with any other byte
    // written as "_" and two hex digits ("Left_20Shift"): the form the settings save.
    std::string Encode() const;
    // Nothing unless the text is a whole, well-formed set: six usable names, none twice.
    static std::optional<KeyBindings> Decode(std::string_view text);
};
void SetKeyBindings(const KeyBindings& bindings);
const KeyBindings& Bindings();

enum class PadButton { A, B, X, Y, Start, Back, Up, Down, Left, Right };
// Script and log names: "a", "b", "x", "y", "start", "back", "up", "down", "left", "right".
std::optional<PadButton> PadButtonNamed(std::string_view name);

// A Y press in a run, once; the game presses an item button for it. Presses left when the
// mode changes are dropped.
bool TakeItemPress();

// ---- rebinding ----
// The next key pressed is kept for TakeCapturedKey instead of acting; Escape cancels.
void StartKeyCapture();
void CancelKeyCapture();
bool CapturingKey();
// The captured key's name, once; nothing while none came (or after a cancel).
std::optional<std::string> TakeCapturedKey();

// ---- for backends ----
void PressKey(std::string_view name, bool shift = false);
void PressPad(PadButton button);
// The stick's deflection, each axis -1..1 with y up; a push past half way counts as one
// press of that d-pad direction, and it must come back near the centre before the next.
void MoveStick(glm::vec2 deflection);
// Plays the queued gestures; the loop calls it once a frame after the backends.
void PumpGestures(double now, glm::vec2 screenSize);
// Back to the defaults: menu mode, default keys, nothing queued (tests, a new game).
void ResetControls();

} // namespace engine::input
