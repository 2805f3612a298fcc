#pragma once
// The remote calls a room relays: each name, who may send it, where it goes and what its
// parameters must be. Anything else is refused.
#include <string_view>

#include "server/room/wire/RoomWire.h"

namespace room_server {

enum class Role { master, guest, either };

struct CallRule {
    std::string_view name;
    Role sender;
    room_wire::Target target;
    // Checks the parameters: the frame's fields from index 2 on.
    bool (*parameters)(const room_wire::Frame& call);
};

// nullptr for a name no game sends.
const CallRule* FindCallRule(std::string_view name);

// The only two stream object templates and the role that may create each.
bool TemplateAllowed(std::string_view name, bool master);

} // namespace room_server
