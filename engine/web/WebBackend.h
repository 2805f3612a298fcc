#pragma once
// Where requests go: the real transport (libcurl) by default, or a scripted one that tests
// and the deterministic headless game drive. Changing the backend cancels what is in flight.
#include <functional>
#include <string>
#include <memory>
#include <optional>
#include <vector>

#include "engine/web/Web.h"

namespace engine::web {

class Backend {
public:
    using Finished = std::function<void(std::uint64_t id, Reply reply)>;
    virtual ~Backend() = default;
    virtual void Start(std::uint64_t id, const Outgoing& request) = 0;
    virtual void Cancel(std::uint64_t id) = 0;
    // Advances the transfers and hands over those that ended since the last call.
    virtual void Poll(const Finished& finished) = 0;
    // The body sent so far of a transfer in flight; nothing known by default.
    virtual Progress Sent(std::uint64_t) const { return {}; }
};

std::unique_ptr<Backend> MakeCurlBackend();
// Installs `backend` (nullptr: the real transport again).
void UseBackend(std::unique_ptr<Backend> backend);

// Answers requests from a script. The responder sees each request as it is sent and returns
// its reply, or nothing to hold it until Answer(); either way the reply is delivered at the
// next Poll, as a real one would be. Without a responder every request is held.
class ScriptedBackend : public Backend {
public:
    using Responder = std::function<std::optional<Reply>(const Outgoing&)>;
    explicit ScriptedBackend(Responder responder = {}) : responder_(std::move(responder)) {}

    void Start(std::uint64_t id, const Outgoing& request) override;
    void Cancel(std::uint64_t id) override;
    void Poll(const Finished& finished) override;

    // Every request sent, in order (cancelled ones too).
    const std::vector<Outgoing>& sent() const { return sent_; }
    // The indices in sent() of the requests still held.
    std::vector<std::size_t> Held() const;
    // Answers the held request sent() [index]; false when it is not held.
    bool Answer(std::size_t index, Reply reply);
    void SetResponder(Responder responder) { responder_ = std::move(responder); }

private:
    struct Entry {
        std::uint64_t id;
        std::size_t index;
        std::optional<Reply> reply;  // set: delivered at the next Poll
    };
    Responder responder_;
    std::vector<Outgoing> sent_;
    std::vector<Entry> open_;
};

// Installs a scripted backend and returns it (it lives until the next UseBackend).
ScriptedBackend& UseScripted(ScriptedBackend::Responder responder = {});
// A scripted backend that fails every request at once, saying `why` (no network wanted).
ScriptedBackend& UseOffline(std::string why);

} // namespace engine::web
