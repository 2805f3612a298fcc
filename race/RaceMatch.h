#pragma once
// A race asked for on the command line: once the game reaches its menu, connect to the room
// server, find an opponent (any open room, or the room of the given name), count down three
// seconds when both are in and let the master start, as the find-opponent dialog does.
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"

class NetworkMagnager;

struct RaceRequest {
    std::string roomName;         // empty: quick match
};

class RaceMatch : public engine::Component {
public:
    RaceRequest request;
    int countTime = 3;

    void Start() override;
    void CheckRooms();
    void RunCountTime();
    // The race has a result (or cannot happen): a headless run may end.
    bool Finished() const;
    // The report's "race" object.
    void WriteReport(nlohmann::json& report) const;
    // A race is being arranged and has not started: the menu waits for it.
    bool Waiting() const;

    std::span<const engine::NamedMethod> NamedMethods() const override;

private:
    NetworkMagnager* manager_ = nullptr;
    bool connectRequested_ = false, joinSent_ = false, counting_ = false, failed_ = false;
};

// Makes the room manager's object (kept across scenes) for the room server at `address`,
// HOST:PORT, sending `picture` (a JPEG file; empty: none) as the player's picture.
NetworkMagnager* StartRoomManager(engine::Scene& scene, const std::string& address, const std::filesystem::path& picture);
// Adds a race asked for on the command line to the room manager's object.
RaceMatch* StartRaceMatch(NetworkMagnager& manager, RaceRequest request);
