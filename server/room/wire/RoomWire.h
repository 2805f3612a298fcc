#pragma once
// The room protocol's framing, shared by the room server and the game's network layer. One
// ENet packet carries one frame; README.md in server/room describes the bytes. Decoding never
// trusts a length: every count is checked against the bytes that are really there.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace room_wire {

// Limits of one frame; ENet's largest packet is set to kMaxFrame on both ends.
inline constexpr std::size_t kMaxPicture = 64 * 1024;     // a player's picture (JPEG)
inline constexpr int kMaxPictureSide = 256;               // its width and height
inline constexpr std::size_t kMaxStreamFrame = 16 * 1024; // one live-view frame
inline constexpr std::size_t kMaxText = 1024;             // any text field
inline constexpr std::size_t kMaxFields = 255;
inline constexpr std::size_t kMaxFrame = kMaxPicture + 2048;
inline constexpr std::size_t kMaxRaceName = 32;
inline constexpr int kMaxPlayers = 2;
inline constexpr std::size_t kMaxListedRooms = 64;  // rooms in one pushed room list

// Channels of the connection.
inline constexpr std::uint8_t kReliableChannel = 0;    // reliable and ordered
inline constexpr std::uint8_t kStreamChannel = 1;      // unreliable, sequenced
inline constexpr std::size_t kChannels = 2;

enum class Kind : std::uint8_t {
    // client to server
    hello = 1,        // text version
    createRoom = 2,   // text name ("" = the server picks one)
    joinRoom = 3,     // text name
    joinRandom = 4,
    leaveRoom = 5,
    closeRoom = 6,    // master only; final
    call = 7,         // text name, int target, parameters...
    createObject = 8, // text template
    stream = 9,       // int object, bytes (also server to client)
    keepAlive = 10,
    // server to client
    welcome = 32,       // text version
    roomList = 33,      // int count, then per room: text name, int players, int maximum
    roomCreated = 34,   // text name
    roomJoined = 35,    // text name, int master (1/0), int players
    refused = 36,       // int request kind, int reason
    playerJoined = 37,  // int players
    playerLeft = 38,    // int master now (1/0)
    roomLeft = 39,      // int reason
    callDelivered = 40, // text name, parameters...
    objectCreated = 41, // int object, text template, int mine (1/0)
    objectDestroyed = 42, // int object
};

// Where a call goes.
enum class Target : std::int32_t { others = 0, master = 1, all = 2 };

enum class Refusal : std::int32_t {
    notFound = 1, full = 2, closed = 3, duplicateName = 4, badName = 5, noOpenRoom = 6,
    notAllowed = 7,
};

enum class LeftReason : std::int32_t { asked = 0, kicked = 1 };

using Bytes = std::vector<std::uint8_t>;
using Value = std::variant<std::int32_t, std::string, Bytes>;

struct Frame {
    Kind kind{};
    std::vector<Value> fields;
};

Bytes Encode(const Frame& frame);
// nullopt for anything that is not exactly one well-formed frame of at most kMaxFrame bytes.
std::optional<Frame> Decode(std::span<const std::uint8_t> data);

// Field access that answers nullptr for a missing field or a wrong type.
const std::int32_t* IntAt(const Frame& frame, std::size_t index);
const std::string* TextAt(const Frame& frame, std::size_t index);
const Bytes* BytesAt(const Frame& frame, std::size_t index);

// "HOST:PORT" with a port 1..65535; false for anything else.
bool ParseHostPort(std::string_view text, std::string& host, unsigned short& port);

// A race or room name: 1..32 bytes, no ';' and no control characters.
bool ValidName(std::string_view name);
// Width and height of a baseline or progressive JPEG; nullopt when it is not one.
struct PictureSize { int width = 0, height = 0; };
std::optional<PictureSize> JpegSize(std::span<const std::uint8_t> data);

} // namespace room_wire
