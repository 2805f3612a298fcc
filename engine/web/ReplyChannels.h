#pragma once
// Replies that change a run (a downloaded offer put in use, its reward drawn from the run's
// generator) reach the game on a named channel rather than in the routine that asked: the
// component that takes them listens on the channel, and its request hands its reply there
// inside the Poll that ends it. While a run is recorded every reply handed over is kept with
// its frame, so a replay hands the same replies to the same listeners in the same frames; in a
// replay the channels take no replies of the replay's own (they would come at other times).
//
// A kept reply is its status and text: a listener reads nothing else of it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/web/Web.h"

namespace engine::web {

using ReplyTaker = std::function<void(const Reply&)>;

// Listens on a channel while it lives; a later listener on the same channel takes its place.
class ChannelListener {
public:
    ChannelListener() = default;
    ChannelListener(std::string channel, ReplyTaker take);
    ChannelListener(ChannelListener&& other) noexcept;
    ChannelListener& operator=(ChannelListener&& other) noexcept;
    ChannelListener(const ChannelListener&) = delete;
    ChannelListener& operator=(const ChannelListener&) = delete;
    ~ChannelListener();

private:
    void Leave();
    std::string channel_;
    std::uint64_t id_ = 0;
};

// The reply of `request` goes to `channel`'s listener when it ends (at once when it has).
void HandToChannel(Request& request, const std::string& channel);

// One reply handed to a channel, `frame` frames after the capture's first frame.
struct ChannelReply {
    std::int64_t frame = 0;
    std::string channel;
    Status status = Status::ok;
    std::string text;  // a reply's text(): empty unless ok
};

// Forgets what was kept and keeps what is handed over from frame serial `firstFrame` on: at
// most `maxReplies` replies of at most `maxTextBytes` each; past that the capture is marked
// overflowed and stops growing.
void StartReplyCapture(std::uint64_t firstFrame, std::size_t maxReplies, std::size_t maxTextBytes);
void StopReplyCapture();
bool ReplyCaptureOverflowed();
const std::vector<ChannelReply>& CapturedReplies();

// From now on the channels take only replies handed to them by HandRecorded.
void TakeOnlyRecordedReplies();
// A kept reply, to its channel's listener (none listening: it is dropped).
void HandRecorded(const ChannelReply& reply);

} // namespace engine::web
