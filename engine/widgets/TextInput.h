#pragma once
// Typed text on its way to the focused input field. The window queues what the keyboard and
// the input method produce (committed text, text still being composed, editing keys); each
// frame every canvas hands the queue to its focused field. Canvases say when one of their
// fields holds the focus, so the window switches the platform's text input (and with it the
// input method and any on-screen keyboard) on only while a field wants it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets/Pointer.h"

namespace engine::text_input {

struct TextEvent {
    enum class Kind { Text, Composition, Key };
    Kind kind = Kind::Text;
    std::string utf8;  // Text and Composition
    EditKey key = EditKey::Enter;
};

// ---- for backends (the window, tests) ----
void PushText(std::string_view utf8);
void PushComposition(std::string_view utf8);
void PushKey(EditKey key);
// Forgets the previous frame's events; the window calls it before it polls its events.
void BeginFrame();

// ---- for canvases ----
const std::vector<TextEvent>& Events();
// `owner` (a canvas) has a focused field, or no longer has one.
void SetFocusHeld(const void* owner, bool held);
// Whether any canvas has a focused field.
bool Wanted();

} // namespace engine::text_input
