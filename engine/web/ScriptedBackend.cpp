/*
 * Plays the transport without a network: it logs requests and replies from a responder or from
 * later Answer calls. Either way a reply waits in `open_` until the next Poll delivers it.
 */
#include <algorithm>

#include "engine/web/WebBackend.h"

namespace engine::web {

void ScriptedBackend::Start(std::uint64_t id, const Outgoing& request) {
    sent_.push_back(request);
    // The index is the request's place in `sent_`, which Held returns and Answer expects.
    open_.push_back({id, sent_.size() - 1, responder_ ? responder_(request) : std::nullopt});
}

void ScriptedBackend::Cancel(std::uint64_t id) {
    std::erase_if(open_, [id](const Entry& entry) { return entry.id == id; });
}

void ScriptedBackend::Poll(const Finished& finished) {
    // Ready entries leave `open_` before any callback runs, since a callback may start or cancel
    // requests and so change that list.
    std::vector<Entry> ready;
    for (auto it = open_.begin(); it != open_.end();) {
        if (it->reply) {
            ready.push_back(std::move(*it));
            it = open_.erase(it);
        } else {
            ++it;
        }
    }
    for (Entry& entry : ready) finished(entry.id, std::move(*entry.reply));
}

std::vector<std::size_t> ScriptedBackend::Held() const {
    std::vector<std::size_t> held;
    for (const Entry& entry : open_) {
        if (!entry.reply) held.push_back(entry.index);
    }
    return held;
}

bool ScriptedBackend::Answer(std::size_t index, Reply reply) {
    const auto found = std::find_if(open_.begin(), open_.end(),
                                    [index](const Entry& entry) { return entry.index == index && !entry.reply; });
    if (found == open_.end()) return false;
    found->reply = std::move(reply);
    return true;
}

} // namespace engine::web
