#pragma once
// The two-player race over the room server: pairing in a room, the players' names and
// pictures, one live-view stream each way, the start on both devices at once, and the end
// of the race when a player leaves, crashes out or loses the connection.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/RoomClient.h"
#include "engine/scene/Component.h"

class RaceStream;

enum class RoomRequest { create, join, random };

class NetworkMagnager : public engine::Component, private engine::net::RoomEvents {
public:
    static constexpr const char* kVersion = "v1.0";
    static constexpr const char* kTemplateServer = "PreSyncServer";
    static constexpr const char* kTemplateClient = "PreSyncClient";
    static constexpr float kStartLimitSeconds = 10;  // the start sequence gives up after this

    // The player's picture as JPEG bytes; empty: none.
    std::vector<std::uint8_t> myPicture;
    // The opponent's picture as received (checked to be a JPEG); empty: the placeholder.
    std::vector<std::uint8_t> enemyPicture;
    RaceStream* syncWrite = nullptr;
    RaceStream* syncRead = nullptr;
    // What a lobby shows for a refused request; the three texts of RefusalMessage.
    std::function<void(const std::string&)> showQuickMessage;
    // The dialog that waits for the race closes (the start was given up, or the race began).
    std::function<void()> closeFindBox;
    // The opponent's picture (or its absence) has arrived.
    std::function<void()> pictureArrived;
    // A lobby's own answer to a refusal (a quick match creates a room when none is open).
    std::function<void(RoomRequest, engine::net::RoomRefusal)> refused;
    bool isClose = false;  // the find-opponent dialog was closed meanwhile
    std::string opponentName;  // the other player's race name, once known
    std::vector<std::string> playersAtStart;  // the room's names when the race began
    std::string serverAddress;  // the room server, HOST:PORT

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Room requests, each answering whether it could be sent.
    bool Connect();
    bool CreateRoom(const std::string& name);
    bool JoinRoom(const std::string& name);
    bool JoinRandomRoom();

    void StartGame();
    void SyncAvatar();
    void KickPlayer();
    void CancelRoom();
    void ResetRoom();
    void DisconectNetwork();
    void GiveUpStart();

    engine::net::RoomClient& room() { return room_; }
    // The race began on this device ("SendStartGame" arrived).
    bool raceStarted() const { return raceStarted_; }
    bool wasMaster() const { return wasMaster_; }
    int FramesReceived() const;
    int FramesSent() const;
    // The stream object of this id, or nullptr.
    RaceStream* StreamOf(int objectId) const;

    std::span<const engine::NamedMethod> NamedMethods() const override;

private:
    void OnConnectFailed() override;
    void OnConnectionLost() override;
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnCreateRoomFailed(engine::net::RoomRefusal reason) override;
    void OnJoinRoomFailed(engine::net::RoomRefusal reason) override;
    void OnRandomJoinFailed() override;
    void OnLeftRoom() override;
    void OnOtherPlayerLeft() override;
    void OnCall(const std::string& name, std::span<const engine::net::CallValue> parameters) override;
    void OnObjectCreated(int id, const std::string& templateName, bool mine) override;
    void OnObjectDestroyed(int id) override;
    void OnStream(int id, std::span<const std::uint8_t> data) override;

    void OnAskJoinRoom(const std::string& guestName);
    void OnSendSyncServer();
    void OnSendSyncClient();
    void OnSendStartGame();
    RaceStream* FindStream(const std::string& templateName) const;
    void CreateWriter(const char* templateName);
    void CountEnded(const RaceStream& stream);

    engine::net::RoomClient room_;
    std::vector<engine::GameObject*> streams_;  // stream objects as created on this device
    bool raceStarted_ = false;
    bool wasMaster_ = false;
    int framesFromEnded_ = 0;  // frames received by stream objects already destroyed
    int framesSentFromEnded_ = 0;
};

// The room manager registered in the game state, when there is one.
NetworkMagnager* RoomManager();

// The lobby's message for a refused create, join by name or random join.
std::string RefusalMessage(bool create, bool random);
