// libFuzzer target: the room protocol's frame decoder, and the room server behind it. Any
// bytes must decode to nothing or to a frame that encodes back to the same bytes; fed to a
// room server from three peers, nothing may crash or leak.
#include <cstdint>
#include <cstdlib>
#include <span>

#include <spdlog/spdlog.h>

#include "server/room/RoomServer.h"
#include "server/room/wire/RoomWire.h"

namespace {

class NoOutbox final : public room_server::Outbox {
public:
    void Send(room_server::PeerId, std::uint8_t, std::span<const std::uint8_t> frame) override {
        if (!room_wire::Decode(frame)) std::abort();  // the server only sends frames it can read back
    }
    void Disconnect(room_server::PeerId) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    spdlog::set_level(spdlog::level::off);
    const std::span<const std::uint8_t> input(data, size);
    if (const auto frame = room_wire::Decode(input)) {
        const room_wire::Bytes again = room_wire::Encode(*frame);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
        for (const room_wire::Value& value : frame->fields) {
            if (const auto* bytes = std::get_if<room_wire::Bytes>(&value)) room_wire::JpegSize(*bytes);
            if (const auto* text = std::get_if<std::string>(&value)) room_wire::ValidName(*text);
        }
    }
    // The same bytes as a conversation: each piece is [peer, channel, length, frame bytes...].
    NoOutbox out;
    room_server::RoomServer server(out, {});
    const room_wire::Bytes hello = room_wire::Encode({room_wire::Kind::hello, {std::string("v1.0")}});
    for (room_server::PeerId peer = 1; peer <= 3; ++peer) {
        server.Connected(peer, 0);
        server.Received(peer, room_wire::kReliableChannel, hello, 0);
    }
    double now = 0;
    for (std::size_t at = 0; at + 3 <= size;) {
        const room_server::PeerId peer = 1 + data[at] % 3;
        const std::uint8_t channel = data[at + 1] % 2;
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        server.Received(peer, channel, input.subspan(at + 3, length), now);
        if (data[at] & 0x80) server.Disconnected(peer);
        now += 0.05;
        server.Tick(now);
        at += 3 + length;
    }
    return 0;
}
