/*
 * Turns key, pad and stick input into game actions, depending on the mode. In a run, keys go
 * through the player's bindings and pad buttons through a fixed map, mostly to gestures that
 * PumpGestures releases later; in menus they become navigation moves or the back key. A key
 * capture comes before both and swallows the next press. All of this shares one static state,
 * which ResetControls puts back to its defaults.
 */
#include "engine/input/Controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Escape.h"
#include "engine/input/Input.h"
#include "engine/input/KeyGestures.h"

namespace engine::input {
namespace {

// Indexed by the value of Action, so the order must follow that enum, as must the keys in
// KeyBindings.
constexpr std::string_view kActionNames[kActionCount] = {"left", "right", "jump", "roll", "hoverboard", "pause"};
constexpr std::string_view kBackKey = "Escape";
constexpr std::size_t kLongestKeyName = 32;
// Two thresholds keep a stick that trembles around one value from pressing again and again.
constexpr float kStickPush = 0.5f, kStickRest = 0.3f;

struct ControlState {
    Mode mode = Mode::Menu;
    KeyBindings bindings = KeyBindings::Defaults();
    KeyGestures gestures;
    std::optional<PadButton> stickHeld;  // the direction the stick is pushed to, until it rests
    int itemPresses = 0;                 // Y in a run, not yet taken by the game
    bool capturing = false;
    std::optional<std::string> captured;
};
ControlState& State() {
    static ControlState state;
    return state;
}

// What a run action does: a gesture, or the back key for the pause.
void Perform(Action action) {
    KeyGestures& g = State().gestures;
    switch (action) {
        case Action::Left: g.Queue(KeyGesture::SwipeLeft); break;
        case Action::Right: g.Queue(KeyGesture::SwipeRight); break;
        case Action::Jump: g.Queue(KeyGesture::SwipeUp); break;
        case Action::Roll: g.Queue(KeyGesture::SwipeDown); break;
        case Action::Hoverboard: g.Queue(KeyGesture::DoubleTap); break;
        case Action::Pause: PushBack(); break;
    }
}

// Y and Back have no run action here because PressPad deals with them itself.
std::optional<Action> RunActionOfPad(PadButton button) {
    switch (button) {
        case PadButton::A: case PadButton::Up: return Action::Jump;
        case PadButton::B: case PadButton::Down: return Action::Roll;
        case PadButton::X: return Action::Hoverboard;
        case PadButton::Left: return Action::Left;
        case PadButton::Right: return Action::Right;
        case PadButton::Start: return Action::Pause;
        case PadButton::Y: case PadButton::Back: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Navigation> MenuMoveOfPad(PadButton button) {
    switch (button) {
        case PadButton::Up: return Navigation::Up;
        case PadButton::Down: return Navigation::Down;
        case PadButton::Left: return Navigation::Left;
        case PadButton::Right: return Navigation::Right;
        case PadButton::A: return Navigation::Activate;
        default: return std::nullopt;
    }
}

std::optional<Navigation> MenuMoveOfKey(std::string_view key, bool shift) {
    if (key == "Tab") return shift ? Navigation::Previous : Navigation::Next;
    if (key == "Up") return Navigation::Up;
    if (key == "Down") return Navigation::Down;
    if (key == "Left") return Navigation::Left;
    if (key == "Right") return Navigation::Right;
    if (key == "Return" || key == "Keypad Enter" || key == "Space") return Navigation::Activate;
    return std::nullopt;
}

// The back key is refused so that it can always leave a screen or a capture. Empty and overlong
// names and those with tabs or line breaks are refused too.
bool UsableKeyName(std::string_view name) {
    return !name.empty() && name.size() <= kLongestKeyName && name != kBackKey &&
           std::none_of(name.begin(), name.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
}

} // namespace

void SetMode(Mode mode) {
    if (mode != State().mode) State().itemPresses = 0;  // a press meant for a run that ended is dropped
    State().mode = mode;
}
Mode CurrentMode() { return State().mode; }

std::string_view ActionName(Action action) { return kActionNames[static_cast<std::size_t>(action)]; }

// In the order left, right, jump, roll, hoverboard, pause.
KeyBindings KeyBindings::Defaults() { return {{"Left", "Right", "Up", "Down", "Space", "P"}}; }

// Swaps instead of leaving a key on two actions: from the defaults, binding "Space" to the jump
// gives the hoverboard the jump's old "Up". Hence the old key is handed over before the slot is
// overwritten.
void KeyBindings::Bind(Action action, std::string_view key) {
    std::string& slot = keys[static_cast<std::size_t>(action)];
    for (std::string& other : keys)
        if (&other != &slot && other == key) other = slot;
    slot = std::string(key);
}

// Joins the keys with ';' in slot order. Characters other than letters, digits, '-' and '.' are
// escaped, so a ';' or '_' within a name cannot be mistaken for syntax.
std::string KeyBindings::Encode() const {
    std::string text;
    for (const std::string& key : keys) {
        if (!text.empty()) text += ';';
        AppendEscaped(text, key, '_', [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; });
    }
    return text;
}

std::optional<KeyBindings> KeyBindings::Decode(std::string_view text) {
    KeyBindings bindings;
    std::size_t slot = 0;
    std::string name;
    // Runs one step past the end, so that the end closes the last name just as ';' closes the
    // others.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ';') {
            // Refuses a surplus name, an unusable one, or one already in an earlier slot. Only the
            // filled slots are searched, since the later ones are not decoded yet.
            if (slot >= kActionCount || !UsableKeyName(name) ||
                std::find(bindings.keys.begin(), bindings.keys.begin() + static_cast<std::ptrdiff_t>(slot), name) !=
                    bindings.keys.begin() + static_cast<std::ptrdiff_t>(slot))
                return std::nullopt;
            bindings.keys[slot++] = std::move(name);
            // A moved-from string has no certain content, so it is cleared before the next name.
            name.clear();
        } else if (text[i] == '_') {
            // An escape is '_' and two hex digits, both of which must be present: "_20" gives 2 *
            // 16 + 0 = 32, a space.
            const int high = i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
            const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
            if (low < 0) return std::nullopt;
            name += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            name += text[i];
        }
    }
    // Too few names are refused as well, so a decoded set has a key for each action.
    if (slot != kActionCount) return std::nullopt;
    return bindings;
}

void SetKeyBindings(const KeyBindings& bindings) { State().bindings = bindings; }
const KeyBindings& Bindings() { return State().bindings; }

std::optional<PadButton> PadButtonNamed(std::string_view name) {
    constexpr std::pair<std::string_view, PadButton> kNames[] = {
        {"a", PadButton::A},         {"b", PadButton::B},       {"x", PadButton::X},       {"y", PadButton::Y},
        {"start", PadButton::Start}, {"back", PadButton::Back}, {"up", PadButton::Up},     {"down", PadButton::Down},
        {"left", PadButton::Left},   {"right", PadButton::Right},
    };
    for (const auto& [word, button] : kNames)
        if (word == name) return button;
    return std::nullopt;
}

void StartKeyCapture() {
    State().capturing = true;
    State().captured.reset();
}

void CancelKeyCapture() {
    State().capturing = false;
    State().captured.reset();
}

bool CapturingKey() { return State().capturing; }

// Hands the key over once. Moving from an optional leaves it engaged, so it has to be reset, or
// the next call would return a hollow name.
std::optional<std::string> TakeCapturedKey() {
    std::optional<std::string> key = std::move(State().captured);
    State().captured.reset();
    return key;
}

void PressKey(std::string_view name, bool shift) {
    ControlState& s = State();
    if (s.capturing) {
        // The capture ends with this press whatever the key is; after an unusable one
        // TakeCapturedKey has nothing to give.
        s.capturing = false;
        if (UsableKeyName(name)) s.captured = std::string(name);
        return;  // Escape (or an unusable key) cancels
    }
    if (name == kBackKey) {
        PushBack();
        return;
    }
    // In a run only bound keys count; the others are dropped and do not fall through to menu
    // moves.
    if (s.mode == Mode::Run) {
        for (std::size_t i = 0; i < kActionCount; ++i)
            if (s.bindings.keys[i] == name) Perform(static_cast<Action>(i));
        return;
    }
    if (const auto move = MenuMoveOfKey(name, shift)) PushNavigation(*move);
}

void PressPad(PadButton button) {
    // Waiting for a key, a button cancels (a pad player can always get out).
    if (State().capturing) {
        CancelKeyCapture();
        return;
    }
    // Tested before the mode, so Back does the same in a run and in a menu.
    if (button == PadButton::Back) {
        PushBack();
        return;
    }
    if (State().mode == Mode::Run) {
        // Y is only counted here; the game collects the presses with TakeItemPress.
        if (button == PadButton::Y) ++State().itemPresses;
        else if (const auto action = RunActionOfPad(button)) Perform(*action);
        return;
    }
    // In menus these two go back, which is why MenuMoveOfPad has no move for them.
    if (button == PadButton::B || button == PadButton::Start) PushBack();
    else if (const auto move = MenuMoveOfPad(button)) PushNavigation(*move);
}

// Turns a push into a single button press. Reaching 0.6 presses once, falling to 0.4 keeps the
// direction held, and 0.2 releases it. Swinging straight across to the other side presses nothing
// unless a reading below 0.3 comes between.
void MoveStick(glm::vec2 deflection) {
    std::optional<PadButton>& held = State().stickHeld;
    const float reach = std::max(std::abs(deflection.x), std::abs(deflection.y));
    if (held) {
        if (reach < kStickRest) held.reset();
        return;
    }
    if (reach < kStickPush) return;
    // The larger axis wins and a tie goes sideways: (0.6, -0.6) is Right. Positive y is up.
    if (std::abs(deflection.x) >= std::abs(deflection.y)) held = deflection.x < 0 ? PadButton::Left : PadButton::Right;
    else held = deflection.y < 0 ? PadButton::Down : PadButton::Up;
    PressPad(*held);
}

// Takes one press per call, so two quick presses of Y give true twice.
bool TakeItemPress() {
    if (State().itemPresses == 0) return false;
    --State().itemPresses;
    return true;
}

void PumpGestures(double now, glm::vec2 screenSize) { State().gestures.Pump(now, screenSize); }

// This drops the player's key bindings too, along with the mode, queued gestures and any capture.
void ResetControls() { State() = ControlState{}; }

} // namespace engine::input
