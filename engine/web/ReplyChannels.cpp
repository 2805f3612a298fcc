/*
 * Routes finished web replies to named listeners and can record them for a replay. HandToChannel
 * waits for a request to end, then Keep stores the reply if a capture runs and Take passes it to
 * the channel's current listener. HandRecorded enters at Take, so replayed replies pass the
 * recorded-only switch and are not captured again. All of it shares one Channels object, which has
 * no locking.
 */
#include "engine/web/ReplyChannels.h"

#include <map>
#include <utility>

#include "engine/input/Input.h"

namespace engine::web {
namespace {

struct Listening {
    std::uint64_t id;
    ReplyTaker take;
};

struct Channels {
    std::map<std::string, Listening, std::less<>> listeners;
    std::uint64_t nextId = 1;
    bool recordedOnly = false;
    bool capturing = false;
    bool overflowed = false;
    std::uint64_t firstFrame = 0;
    std::size_t maxReplies = 0;
    std::size_t maxTextBytes = 0;
    std::vector<ChannelReply> captured;
};

Channels& TheChannels() {
    static Channels channels;
    return channels;
}

void Take(const std::string& channel, const Reply& reply) {
    const auto found = TheChannels().listeners.find(channel);
    if (found == TheChannels().listeners.end()) return;
    // The listener may leave while it takes the reply: it runs on its own copy.
    const ReplyTaker take = found->second.take;
    take(reply);
}

// Overflow latches: after one reply too many or too long, even a short one is not kept, so what
// was captured is an unbroken run from the start.
void Keep(const std::string& channel, const Reply& reply) {
    Channels& c = TheChannels();
    if (!c.capturing || c.overflowed) return;
    if (c.captured.size() >= c.maxReplies || reply.text().size() > c.maxTextBytes) {
        c.overflowed = true;
        return;
    }
    // Subtracting as signed numbers lets a frame before the first come out negative instead of
    // wrapping: 98 against 100 gives -2.
    const auto frame = static_cast<std::int64_t>(input::FrameSerial()) - static_cast<std::int64_t>(c.firstFrame);
    c.captured.push_back({frame, channel, reply.status, std::string(reply.text())});
}

} // namespace

ChannelListener::ChannelListener(std::string channel, ReplyTaker take) : channel_(std::move(channel)) {
    Channels& c = TheChannels();
    id_ = c.nextId++;
    c.listeners.insert_or_assign(channel_, Listening{id_, std::move(take)});
}

ChannelListener::ChannelListener(ChannelListener&& other) noexcept
    : channel_(std::move(other.channel_)), id_(std::exchange(other.id_, 0)) {}

ChannelListener& ChannelListener::operator=(ChannelListener&& other) noexcept {
    if (this != &other) {
        Leave();
        channel_ = std::move(other.channel_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

ChannelListener::~ChannelListener() { Leave(); }

// The id check protects a successor: if listener 1 was replaced by listener 2 on the same channel,
// 1 leaving finds id 2 and erases nothing. Id 0 marks a moved-from or empty listener.
void ChannelListener::Leave() {
    auto& listeners = TheChannels().listeners;
    const auto found = listeners.find(channel_);
    if (id_ != 0 && found != listeners.end() && found->second.id == id_) listeners.erase(found);
    id_ = 0;
}

void HandToChannel(Request& request, const std::string& channel) {
    // Holds its own copy of the name because it may run long after this call returns. The
    // recorded-only switch is read when the reply arrives, not when the request was handed over.
    const auto hand = [channel](const Reply& reply) {
        if (TheChannels().recordedOnly) return;
        Keep(channel, reply);
        Take(channel, reply);
    };
    // OnDone ignores a request that has already ended, so that case is handed over here. An empty
    // request counts as ended and hands over a `cancelled` reply.
    if (request.IsDone()) return hand(request.reply());
    request.OnDone(hand);
}

void StartReplyCapture(std::uint64_t firstFrame, std::size_t maxReplies, std::size_t maxTextBytes) {
    Channels& c = TheChannels();
    c.captured.clear();
    c.capturing = true;
    c.overflowed = false;
    c.firstFrame = firstFrame;
    c.maxReplies = maxReplies;
    c.maxTextBytes = maxTextBytes;
}

// What was kept and the overflow mark stay readable until the next StartReplyCapture.
void StopReplyCapture() { TheChannels().capturing = false; }
bool ReplyCaptureOverflowed() { return TheChannels().overflowed; }
const std::vector<ChannelReply>& CapturedReplies() { return TheChannels().captured; }

void TakeOnlyRecordedReplies() { TheChannels().recordedOnly = true; }

void HandRecorded(const ChannelReply& reply) {
    Take(reply.channel, reply.status == Status::ok ? Reply::Ok(reply.text) : Reply::Failure(reply.status));
}

} // namespace engine::web
