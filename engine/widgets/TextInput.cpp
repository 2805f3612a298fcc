/*
 * Holds one process-wide queue of typed events and the list of focus holders. A frame runs in
 * order: BeginFrame empties the queue, the Push functions append, then readers go through Events.
 */
#include "engine/widgets/TextInput.h"

#include <algorithm>

namespace engine::text_input {
namespace {

struct Queue {
    std::vector<TextEvent> events;
    std::vector<const void*> holders;  // canvases with a focused field
};

Queue& State() {
    static Queue queue;
    return queue;
}

} // namespace

void PushText(std::string_view utf8) {
    if (!utf8.empty()) State().events.push_back({TextEvent::Kind::Text, std::string(utf8), EditKey::Enter});
}

void PushComposition(std::string_view utf8) {
    // Unlike committed text, an empty string is queued too, so readers can see the composition
    // become empty. The key is only a filler here.
    State().events.push_back({TextEvent::Kind::Composition, std::string(utf8), EditKey::Enter});
}

void PushKey(EditKey key) { State().events.push_back({TextEvent::Kind::Key, {}, key}); }

void BeginFrame() { State().events.clear(); }

// The live queue, not a copy: a later push or BeginFrame changes it under the reader.
const std::vector<TextEvent>& Events() { return State().events; }

void SetFocusHeld(const void* owner, bool held) {
    std::vector<const void*>& holders = State().holders;
    const auto it = std::find(holders.begin(), holders.end(), owner);
    if (held && it == holders.end()) holders.push_back(owner);
    if (!held && it != holders.end()) holders.erase(it);
}

bool Wanted() { return !State().holders.empty(); }

} // namespace engine::text_input
