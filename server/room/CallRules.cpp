/*
 * Decides which remote calls and stream templates a room accepts. RoomServer::Relay looks a call
 * up by its exact name, compares sender and target with the entry found, and then runs the entry's
 * parameter check. The checks demand an exact number of fields, so surplus parameters are refused
 * as well as missing ones.
 */
#include "server/room/CallRules.h"

#include <array>

namespace room_server {
namespace {

using room_wire::Frame;
using room_wire::Target;

// Fields 0 and 1 are the call's name and target, so a call with one parameter has three fields.
constexpr std::size_t kFirstParameter = 2;

bool NoParameters(const Frame& call) { return call.fields.size() == kFirstParameter; }

bool OneName(const Frame& call) {
    const std::string* name = room_wire::TextAt(call, kFirstParameter);
    return call.fields.size() == kFirstParameter + 1 && name && room_wire::ValidName(*name);
}

// The room's names joined with ';': one or two valid names.
bool NameList(const Frame& call) {
    const std::string* list = room_wire::TextAt(call, kFirstParameter);
    if (call.fields.size() != kFirstParameter + 1 || !list) return false;
    const std::size_t split = list->find(';');
    if (split == std::string::npos) return room_wire::ValidName(*list);
    // For "Ann;Bob" split is 3, so "Ann" and "Bob" are checked one by one. Everything after the
    // first ';' counts as the second name.
    return room_wire::ValidName(std::string_view(*list).substr(0, split)) &&
           room_wire::ValidName(std::string_view(*list).substr(split + 1));
}

bool Picture(const Frame& call) {
    const room_wire::Bytes* jpeg = room_wire::BytesAt(call, kFirstParameter);
    // The byte limit is tested first, so JpegSize is not run on a larger picture.
    if (call.fields.size() != kFirstParameter + 1 || !jpeg || jpeg->size() > room_wire::kMaxPicture) return false;
    const auto size = room_wire::JpegSize(*jpeg);
    return size && size->width <= room_wire::kMaxPictureSide && size->height <= room_wire::kMaxPictureSide;
}

constexpr std::array kRules{
    CallRule{"AskJoinRoom", Role::guest, Target::master, OneName},
    CallRule{"SendJoinRoom", Role::master, Target::others, NameList},
    CallRule{"SendKickPlayer", Role::master, Target::others, OneName},
    CallRule{"SendSyncAvatar", Role::either, Target::others, Picture},
    CallRule{"SendNullAvatar", Role::either, Target::others, NoParameters},
    CallRule{"SendSyncServer", Role::master, Target::others, NoParameters},
    CallRule{"SendSyncClient", Role::guest, Target::master, NoParameters},
    CallRule{"SendStartGame", Role::master, Target::all, NoParameters},
};

} // namespace

const CallRule* FindCallRule(std::string_view name) {
    for (const CallRule& rule : kRules)
        if (rule.name == name) return &rule;
    return nullptr;
}

bool TemplateAllowed(std::string_view name, bool master) {
    return name == (master ? "PreSyncServer" : "PreSyncClient");
}

} // namespace room_server
