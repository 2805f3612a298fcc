#pragma once
// Captures the input the game receives (pointer events, the back key, menu focus moves) with
// the frame each arrived in, and writes it out as input-script lines (InputScript.h), so that
// a stretch of play can be replayed frame for frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace engine::input {

// Forgets what was captured and captures from frame serial `firstFrame` on (this frame's or the
// next: the events this frame has had so far are kept): at most `maxEvents` events; past that
// the capture is marked overflowed and stops growing.
void StartRecording(std::uint64_t firstFrame, std::size_t maxEvents);
void StopRecording();
bool RecordingOverflowed();
// The captured events as script lines whose plain times count from `firstFrame` (frame k
// after it at k/60 s, three decimals), positions in reference pixels of
// a screen of `screenSize` pixels. A focus move is written as the pad or key line that makes it.
std::string RecordedScript(glm::vec2 screenSize);

// ---- for Input.cpp ----
enum class PointerAction;
enum class Navigation;
void CapturePointer(PointerAction action, glm::vec2 position);
void CaptureBack();
void CaptureNavigation(Navigation move);

} // namespace engine::input
