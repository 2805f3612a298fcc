#pragma once
// The connection to a room server: a lobby chosen by version string, rooms of two players,
// calls by name, objects created on both devices and one stream per object. Everything
// arrives through Service(), which the game calls once a frame on its main thread; no
// callback ever runs at another time. The transport stays behind this header.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine::net {

using CallValue = std::variant<std::int32_t, std::string, std::vector<std::uint8_t>>;

enum class CallTarget { others = 0, master = 1, all = 2 };

// Why the server refused a create or a join.
enum class RoomRefusal { notFound = 1, full, closed, duplicateName, badName, noOpenRoom, notAllowed };

struct RoomInfo {
    std::string name;
    int players = 0;
    int maxPlayers = 0;
};

// What the server tells; override what you need.
class RoomEvents {
public:
    virtual ~RoomEvents() = default;
    virtual void OnConnected() {}         // in the lobby
    virtual void OnConnectFailed() {}     // no answer, or the address is wrong
    virtual void OnConnectionLost() {}
    virtual void OnRoomList() {}
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}        // also after OnCreatedRoom
    virtual void OnCreateRoomFailed(RoomRefusal) {}
    virtual void OnJoinRoomFailed(RoomRefusal) {}
    virtual void OnRandomJoinFailed() {}
    virtual void OnLeftRoom() {}
    virtual void OnOtherPlayerJoined() {}
    virtual void OnOtherPlayerLeft() {}
    virtual void OnCall(const std::string& /*name*/, std::span<const CallValue> /*parameters*/) {}
    virtual void OnObjectCreated(int /*id*/, const std::string& /*templateName*/, bool /*mine*/) {}
    virtual void OnObjectDestroyed(int /*id*/) {}
    virtual void OnStream(int /*id*/, std::span<const std::uint8_t> /*data*/) {}
};

class RoomClient {
public:
    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Starts connecting to "HOST:PORT"; false when the address cannot be used.
    bool Connect(const std::string& address, const std::string& version);
    void Disconnect();
    // Delivers what arrived since the last call, sends keep-alives, flushes what was sent.
    void Service(RoomEvents& events);

    bool connected() const;
    bool inLobby() const;
    bool inRoom() const;
    bool isMaster() const;
    const std::string& roomName() const;
    int roomPlayers() const;
    bool roomOpen() const;
    const std::vector<RoomInfo>& rooms() const;
    int RoundTripMs() const;

    // Each answers whether the request could be sent.
    bool CreateRoom(const std::string& name);  // "" lets the server pick a name
    bool JoinRoom(const std::string& name);
    bool JoinRandomRoom();
    void LeaveRoom();
    void CloseRoom();
    bool Call(const std::string& name, CallTarget target, std::vector<CallValue> parameters = {});
    bool CreateObject(const std::string& templateName);
    bool WriteStream(int object, std::span<const std::uint8_t> data);  // sent at once

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine::net
