/*
 * Pairs two players without a lobby screen and starts their race. A check repeated every second
 * moves the match on by one step: connect, ask for a room, wait for the second player, count down.
 * Refusals come back through the manager's refused callback, which tries another request or gives
 * the match up. The match sits on the manager's own object, where Start looks the manager up, and
 * its outcome is read from the manager and the race result.
 */
#include "race/RaceMatch.h"

#include <array>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "flow/SceneFlow.h"
#include "race/NetworkMagnager.h"
#include "race/RaceResult.h"
#include "server/room/wire/RoomWire.h"

using engine::net::RoomRefusal;

NetworkMagnager* StartRoomManager(engine::Scene& scene, const std::string& address, const std::filesystem::path& picture) {
    engine::GameObject* object = scene.CreateObject("NetworkManager");
    // The room connection lives in this object and has to outlast a change of scene.
    scene.KeepAcrossScenes(object);
    auto* manager = object->AddComponent<NetworkMagnager>();
    manager->serverAddress = address;
    if (!picture.empty()) {
        std::ifstream in(picture, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto size = room_wire::JpegSize(bytes);
        // size is tested first, since the later conditions read through it.
        if (size && bytes.size() <= room_wire::kMaxPicture && size->width <= room_wire::kMaxPictureSide &&
            size->height <= room_wire::kMaxPictureSide)
            manager->myPicture = std::move(bytes);
        else
            engine::log::Warn("race picture {} is not a JPEG of at most 64 KiB and 256 x 256: none sent",
                              picture.string());
    }
    return manager;
}

RaceMatch* StartRaceMatch(NetworkMagnager& manager, RaceRequest request) {
    auto* match = manager.gameObject().AddComponent<RaceMatch>();
    // Start and the checks run later and read the request, so it is set right after the component
    // is added.
    match->request = std::move(request);
    return match;
}

void RaceMatch::Start() {
    manager_ = gameObject().GetComponent<NetworkMagnager>();
    // Two devices asking for the same missing room both get notFound and both try to create it.
    // One succeeds; the other gets duplicateName, and clearing joinSent_ makes its next check join
    // the room just made. A random join without an open room creates an unnamed one. Any other
    // refusal ends the match.
    manager_->refused = [this](RoomRequest what, RoomRefusal reason) {
        const bool named = !request.roomName.empty();
        if (what == RoomRequest::random) manager_->CreateRoom("");
        else if (what == RoomRequest::join && named && reason == RoomRefusal::notFound) manager_->CreateRoom(request.roomName);
        else if (what == RoomRequest::create && named && reason == RoomRefusal::duplicateName) joinSent_ = false;
        else failed_ = true;
    };
    InvokeRepeating("CheckRooms", 0.0f, 1.0f);
}

void RaceMatch::CheckRooms() {
    if (failed_ || manager_->raceStarted() || CurrentRaceResult() != RaceResult::none) return;
    // Outside the main menu the check does nothing, but it keeps repeating and resumes there.
    if (scene_flow::ActiveScene() != "MainGame" || Modules::statusGame != StatusGame::menu) return;
    engine::net::RoomClient& room = manager_->room();
    if (!room.connected()) {
        if (!connectRequested_ && !manager_->Connect()) failed_ = true;
        connectRequested_ = true;  // one attempt: a server that does not answer leaves the menu as it is
        return;
    }
    if (room.inRoom()) {
        // The check repeats while both players are in the room; counting_ keeps it from starting a
        // second countdown.
        if (room.roomPlayers() == 2 && !counting_) {
            counting_ = true;
            countTime = 3;
            manager_->SyncAvatar();
            Invoke("RunCountTime", 1.0f);
        }
        return;
    }
    if (!room.inLobby()) return;
    if (counting_) {
        // The other player left before the start, and this one left too: the match is over.
        failed_ = true;
        return;
    }
    if (joinSent_) return;
    // Set before the request so that later checks do not send it again while the answer is
    // pending.
    joinSent_ = true;
    if (request.roomName.empty()) manager_->JoinRandomRoom();
    else manager_->JoinRoom(request.roomName);
}

void RaceMatch::RunCountTime() {
    // From 3, the calls one second apart give 2, 1 and 0, so the start comes about three seconds
    // after pairing.
    --countTime;
    if (countTime > 0) {
        Invoke("RunCountTime", 1.0f);
        return;
    }
    // Both devices count down, but StartGame returns at once on the guest; only the master opens
    // the handshake.
    manager_->StartGame();
}

bool RaceMatch::Waiting() const {
    return !failed_ && manager_ && !manager_->raceStarted() && CurrentRaceResult() == RaceResult::none;
}

bool RaceMatch::Finished() const { return CurrentRaceResult() != RaceResult::none; }

void RaceMatch::WriteReport(nlohmann::json& report) const {
    // manager_ is null until Start has run, hence the checks throughout. The opponent's name
    // outlives the room, so the role is still reported after leaving.
    const bool joined = manager_ && (manager_->raceStarted() || !manager_->opponentName.empty());
    report["race"] = {
        {"role", !joined ? "none" : manager_->wasMaster() ? "master" : "guest"},
        {"opponent", manager_ && !manager_->opponentName.empty() ? nlohmann::json(manager_->opponentName) : nlohmann::json()},
        {"result", RaceResultName(CurrentRaceResult())},
        {"frames_received", manager_ ? manager_->FramesReceived() : 0},
        {"frames_sent", manager_ ? manager_->FramesSent() : 0},
        {"opponent_picture", manager_ && !manager_->enemyPicture.empty() ? "received" : "placeholder"},
        {"started", manager_ && manager_->raceStarted()},
        {"players", manager_ ? manager_->playersAtStart : std::vector<std::string>{}},
    };
}

std::span<const engine::NamedMethod> RaceMatch::NamedMethods() const {
    static const std::array methods{engine::Named<&RaceMatch::CheckRooms>("CheckRooms"),
                                    engine::Named<&RaceMatch::RunCountTime>("RunCountTime")};
    return methods;
}
