/*
 * Turns script text into ScriptLines and plays them back as live input. ParseScript checks the
 * text line by line and gives up at the first error. ScriptPlayer then works in two stages: Pump
 * takes lines in file order once their time has come and expands each into timed events, and those
 * wait in a sorted queue until they are due. ObserveState must run before Pump in a frame, because
 * anchored lines get their start from the state entries it logs.
 */
#include "engine/input/InputScript.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <cmath>
#include <span>

#include "engine/input/Input.h"

namespace engine::input {
namespace {

constexpr glm::vec2 kReferenceScreen{480, 800};
constexpr glm::vec2 kCentre{240, 400};
constexpr float kSwipeLength = 120;
constexpr double kSwipeSeconds = 0.05;
constexpr double kTapHold = 0.02;
// Counted from the first press to the second, so with the hold of 0.02 s the pointer is up for
// 0.08 s between the taps.
constexpr double kDoubleTapGap = 0.1;
// Timed keeps its action as an int so that one queue can carry pointer actions (0 to 2) and these
// two; Pump tests for these before it casts back to PointerAction.
constexpr int kBackAction = 3, kDeviceAction = 4;  // after the pointer's actions
// A word quoted in an error message is cut to this many bytes.
constexpr std::size_t kShownWordBytes = 40;

// A word as an error message quotes it: cut short, so a huge word is not echoed whole.
std::string Shown(std::string_view word) {
    if (word.size() <= kShownWordBytes) return std::string(word);
    return fmt::format("{}... ({} bytes)", word.substr(0, kShownWordBytes), word.size());
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

bool ParseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole word has to be used up, so "1.5x" fails, and the finite test is needed because
    // from_chars also reads "inf" and "nan".
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

// Reads "seconds" or "state+seconds"; returns an error text or empty.
std::string ParseTime(std::string_view word, std::span<const std::string> states, ScriptLine& line) {
    const auto plus = word.find('+');
    // The split is at the first plus sign: "play+2.5" gives the state "play" and 2.5 seconds,
    // while a word without one is all seconds.
    const std::string_view seconds = plus == std::string_view::npos ? word : word.substr(plus + 1);
    if (plus != std::string_view::npos) {
        line.anchorState = std::string(word.substr(0, plus));
        if (line.anchorState.empty() ||
            !std::all_of(line.anchorState.begin(), line.anchorState.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            return fmt::format("bad time '{}'", Shown(word));
        if (!states.empty() && std::find(states.begin(), states.end(), line.anchorState) == states.end())
            return fmt::format("unknown state '{}' (the states are {})", Shown(line.anchorState), fmt::join(states, ", "));
    }
    if (!ParseNumber(seconds, line.seconds) || line.seconds < 0)
        return fmt::format("bad time '{}': seconds must be a finite number, 0 or more", Shown(word));
    return {};
}

// The caller makes sure that words[at + 1] exists. With a margin of 800, x may run from -800 to
// 1280 and y from -800 to 1600; out is written only when both numbers pass.
bool ParsePosition(const std::vector<std::string_view>& words, std::size_t at, float offScreen, glm::vec2& out) {
    double x, y;
    if (!ParseNumber(words[at], x) || !ParseNumber(words[at + 1], y)) return false;
    if (x < -offScreen || y < -offScreen || x > kReferenceScreen.x + offScreen || y > kReferenceScreen.y + offScreen)
        return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Parses one non-empty line; returns an error text or empty.
std::string ParseLine(std::string_view text, std::span<const std::string> states, float offScreen, ScriptLine& line) {
    const auto words = Words(text);
    if (words.size() < 2) return "expected a time and a command";
    if (std::string error = ParseTime(words[0], states, line); !error.empty()) return error;
    const std::string_view command = words[1];
    using C = ScriptLine::Command;
    auto needsPosition = [&](C c) -> std::string {
        line.command = c;
        // The four words are the time, the command, x and y; ParsePosition relies on this count.
        if (words.size() != 4) return fmt::format("'{}' takes x and y", command);
        if (!ParsePosition(words, 2, offScreen, line.position)) return "position must be two numbers inside 480 x 800";
        return {};
    };
    if (command == "press") return needsPosition(C::Press);
    if (command == "move") return needsPosition(C::Move);
    if (command == "release") return needsPosition(C::Release);
    if (command == "tap") return needsPosition(C::Tap);
    if (command == "double_tap") {
        line.command = C::DoubleTap;
        // Without coordinates the line keeps its default position, the screen centre.
        if (words.size() == 2) return {};
        return needsPosition(C::DoubleTap);
    }
    if (command == "back") {
        line.command = C::Back;
        return words.size() == 2 ? std::string{} : "'back' takes nothing";
    }
    if (command == "swipe") {
        line.command = C::Swipe;
        if (words.size() != 3) return "'swipe' takes left, right, up or down";
        const std::string_view d = words[2];
        if (d == "left") line.swipe = {-1, 0};
        else if (d == "right") line.swipe = {1, 0};
        else if (d == "up") line.swipe = {0, 1};
        else if (d == "down") line.swipe = {0, -1};
        else return fmt::format("unknown swipe direction '{}'", Shown(d));
        return {};
    }
    if (command == "pad") {
        line.command = C::Pad;
        const auto button = words.size() == 3 ? PadButtonNamed(words[2]) : std::nullopt;
        if (!button) return "'pad' takes one of a, b, x, y, start, back, up, down, left, right";
        line.pad = *button;
        return {};
    }
    if (command == "stick") {
        line.command = C::Stick;
        double x, y;
        if (words.size() != 4 || !ParseNumber(words[2], x) || !ParseNumber(words[3], y) || std::abs(x) > 1 || std::abs(y) > 1)
            return "'stick' takes x and y, each from -1 to 1";
        line.swipe = {static_cast<float>(x), static_cast<float>(y)};
        return {};
    }
    if (command == "key") {
        line.command = C::Key;
        std::size_t first = 2;
        // More than three words are required, so "key shift Tab" means Tab with Shift held, while
        // "key shift" alone names a key called "shift".
        line.shift = words.size() > 3 && words[2] == "shift";
        if (line.shift) ++first;
        if (words.size() <= first) return "'key' takes a key name";
        // Names of several words are joined by single spaces, whatever spacing the script used:
        // "Left   Shift" becomes "Left Shift".
        for (std::size_t i = first; i < words.size(); ++i) line.key += (i > first ? " " : "") + std::string(words[i]);
        if (line.key.size() > kShownWordBytes) return fmt::format("key name '{}' is too long", Shown(line.key));
        return {};
    }
    return fmt::format("unknown command '{}'", Shown(command));
}

} // namespace

ParseResult ParseScript(std::string_view text, std::span<const std::string> states, float offScreen) {
    ParseResult result;
    int number = 0;
    std::size_t start = 0;
    // The test includes equality so that an empty last line is still visited; the break below ends
    // the loop once the text is used up.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        ++number;
        // A comment may follow a command on the same line. As the cut is made before the words are
        // split, no key name can contain "#".
        if (const auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        // Blank and comment lines are skipped but have already been counted, so error messages
        // show the line's real place in the file.
        if (!Words(raw).empty()) {
            ScriptLine line;
            line.lineNumber = number;
            if (std::string error = ParseLine(raw, states, offScreen, line); !error.empty()) {
                result.error = fmt::format("input script line {}: {}", number, error);
                // A script is accepted whole or not at all; the lines parsed before the error are
                // dropped.
                result.lines.clear();
                return result;
            }
            result.lines.push_back(line);
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return result;
}

ParseResult LoadScript(const std::filesystem::path& file, std::span<const std::string> states) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, fmt::format("input script {}: cannot be read", file.string())};
    // At most one byte past the bound is read, so an endless file (a device) stops at once.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file makes the read end early, so gcount gives the true length and the zero
    // padding is cut off before parsing.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
        return {{}, fmt::format("input script {}: is larger than {} bytes", file.string(), kMaxScriptBytes)};
    // No margin is passed, so positions in a loaded file must lie within the 480 x 800 screen.
    ParseResult result = ParseScript(text, states);
    if (!result.error.empty()) result.error = file.string() + ": " + result.error;
    return result;
}

void ScriptPlayer::ObserveState(std::string_view state, double now) {
    // Only a change counts as an entry, so the logged time is that of the first frame in which the
    // state was seen.
    if (state == currentState_) return;
    currentState_ = std::string(state);
    entries_.emplace_back(currentState_, now);
}

std::optional<ScriptPlayer::Firing> ScriptPlayer::FireTime(const ScriptLine& line) const {
    // A plain line leaves the anchor floor as it was. Taking the later of its own time and the
    // previous firing keeps file order: "2.0" after a line that fired at 3.0 fires at 3.0 too.
    if (line.anchorState.empty()) return Firing{std::max(line.seconds, previousFire_), anchorFloor_};
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        // Entries are searched from the latest back and may equal the floor, so several lines can
        // share one entry. Say menu was entered at 0, play at 3 and menu again at 10: after
        // "play+2" the floor is 3, so "menu+0.5" passes over the entry at 0, waits for the one at
        // 10 and fires at 10.5.
        if (it->second < anchorFloor_) break;
        if (it->first == line.anchorState) return Firing{std::max(it->second + line.seconds, previousFire_), it->second};
    }
    return std::nullopt;  // the state has not been entered (again) yet
}

void ScriptPlayer::Expand(const ScriptLine& line, double at) {
    using C = ScriptLine::Command;
    const int press = static_cast<int>(PointerAction::Press);
    const int move = static_cast<int>(PointerAction::Move);
    const int release = static_cast<int>(PointerAction::Release);
    switch (line.command) {
        case C::Press: Insert(Timed{at, press, line.position}); break;
        case C::Move: Insert(Timed{at, move, line.position}); break;
        case C::Release: Insert(Timed{at, release, line.position}); break;
        case C::Back: Insert(Timed{at, kBackAction, line.position}); break;
        case C::Pad: case C::Stick: case C::Key:
            // The index comes from the line's address, so the argument must be an element of
            // lines_ itself; a copy would give a meaningless index.
            Insert(Timed{at, kDeviceAction, line.position, static_cast<std::size_t>(&line - lines_.data())});
            break;
        case C::DoubleTap:
            // The second tap is queued here and the first by the fallthrough; Insert sorts them. A
            // double tap at 1.0 gives a press at 1.0, a release at 1.02, a press at 1.1 and a
            // release at 1.12.
            Insert(Timed{at + kDoubleTapGap, press, line.position});
            Insert(Timed{at + kDoubleTapGap + kTapHold, release, line.position});
            [[fallthrough]];
        case C::Tap:
            Insert(Timed{at, press, line.position});
            Insert(Timed{at + kTapHold, release, line.position});
            break;
        case C::Swipe: {
            // A swipe left runs from (240, 400) to (120, 400), with moves at x = 200, 160 and 120
            // spread over 0.05 s.
            const glm::vec2 end = kCentre + line.swipe * kSwipeLength;
            Insert(Timed{at, press, kCentre});
            // The last drag point lands exactly on the release time, never after it.
            for (int i = 1; i <= 3; ++i)
                Insert(Timed{i == 3 ? at + kSwipeSeconds : at + kSwipeSeconds * i / 3, move,
                                    kCentre + line.swipe * (kSwipeLength * i / 3)});
            // Shares its time with the last move and is inserted after it, so the pointer reaches
            // the end point before it is let go.
            Insert(Timed{at + kSwipeSeconds, release, end});
            break;
        }
    }
}

// Goes through the same entry points as the real devices, so the current mode and key bindings
// decide the effect when the event is due, not when the script is parsed.
void ScriptPlayer::Device(const ScriptLine& line) {
    using C = ScriptLine::Command;
    if (line.command == C::Pad) PressPad(line.pad);
    else if (line.command == C::Stick) MoveStick(line.swipe);
    else if (line.command == C::Key) PressKey(line.key, line.shift);
}

void ScriptPlayer::Insert(const Timed& event) {
    // After every event due at the same time or earlier: equal times keep their order.
    const auto at = std::upper_bound(pending_.begin(), pending_.end(), event.at,
                                     [](double t, const Timed& e) { return t < e.at; });
    // Keeps pending_ sorted by time, which lets Pump stop at the first event that is not due.
    pending_.insert(at, event);
}

void ScriptPlayer::Pump(double now, glm::vec2 screenSize) {
    // Absorbs rounding in sums such as entry time plus seconds, which could otherwise push an
    // event to the next frame.
    constexpr double kEpsilon = 1e-9;
    while (next_ < lines_.size()) {
        const ScriptLine& line = lines_[next_];
        const std::optional<Firing> firing = FireTime(line);
        // Stops at the first line that cannot fire instead of looking past it, so a line waiting
        // for its state holds back all the lines below it.
        if (!firing || firing->at > now + kEpsilon) break;
        // Both values must be stored before the next turn of the loop, where FireTime measures the
        // following line against them.
        anchorFloor_ = firing->entry;
        previousFire_ = firing->at;
        Expand(line, firing->at);
        ++next_;
    }
    const glm::vec2 scale = screenSize / kReferenceScreen;
    std::size_t fired = 0;
    // After a long frame several events fall due together and are pushed in time order: a frame of
    // 0.1 s can deliver a whole swipe at once.
    while (fired < pending_.size() && pending_[fired].at <= now + kEpsilon) {
        const Timed& e = pending_[fired++];
        if (e.action == kBackAction) PushBack();
        else if (e.action == kDeviceAction) Device(lines_[e.line]);
        else Push(static_cast<PointerAction>(e.action), e.position * scale);
    }
    // Fired events are removed in one go after the loop, so the reference held inside it stays
    // valid.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(fired));
}

} // namespace engine::input
