/*
 * Turns the room client's events and the other device's named calls into the course of a race.
 * Update services the client, which reports back through the On... methods. The start is a
 * handshake: the master creates its stream object and calls the guest, the guest creates its own
 * and answers, and the master then starts both sides. Modules::startViewOnline tells the leaving
 * paths whether a race is running, and ResetRoom clears what belongs to the room.
 */
#include "race/NetworkMagnager.h"

#include <array>

#include "core/GameHooks.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "online/ScoreExchanges.h"
#include "race/RaceLists.h"
#include "race/RaceResult.h"
#include "race/RaceStream.h"

using engine::net::CallTarget;
using engine::net::CallValue;
using engine::net::RoomRefusal;

namespace {

// Gives nullptr when there is no parameter or the first is not text, which lets OnCall turn away a
// malformed call. The pointer leads into the caller's parameters and must not be kept beyond the
// call.
const std::string* TextParameter(std::span<const CallValue> parameters) {
    return parameters.empty() ? nullptr : std::get_if<std::string>(&parameters.front());
}

} // namespace

std::string RefusalMessage(bool create, bool random) {
    // A true create wins over random, so random matters only for joins.
    return languages::LocalText(create ? "raceRoomExists" : random ? "raceNoRoom" : "raceRoomStarted");
}

NetworkMagnager* RoomManager() {
    return Modules::networkManager ? Modules::networkManager->GetComponent<NetworkMagnager>() : nullptr;
}

void NetworkMagnager::Awake() { Modules::networkManager = &gameObject(); }

void NetworkMagnager::OnDestroy() {
    // Another manager may have registered itself since; only this object's own registration is
    // taken back.
    if (Modules::networkManager == &gameObject()) Modules::networkManager = nullptr;
}

void NetworkMagnager::Update() { room_.Service(*this); }

bool NetworkMagnager::Connect() {
    // Asking again while connected answers true without opening a second connection.
    return room_.connected() || room_.Connect(serverAddress, kVersion);
}
bool NetworkMagnager::CreateRoom(const std::string& name) { return room_.CreateRoom(name); }
bool NetworkMagnager::JoinRoom(const std::string& name) { return room_.JoinRoom(name); }
bool NetworkMagnager::JoinRandomRoom() { return room_.JoinRandomRoom(); }

std::span<const engine::NamedMethod> NetworkMagnager::NamedMethods() const {
    static const std::array methods{engine::Named<&NetworkMagnager::GiveUpStart>("GiveUpStart")};
    return methods;
}

// ---- the room ----

void NetworkMagnager::OnConnectFailed() { engine::log::Warn("the room server does not answer"); }

void NetworkMagnager::OnConnectionLost() {
    engine::log::Warn("the connection to the room server is lost");
    // The abandoned result is passed on before ResetRoom, which by itself would report a loss
    // while the race view is on. Losing the connection in the lobby counts no failed race.
    if (Modules::startViewOnline) {
        online::CountRace(online::RaceCount::fail);
        StartView(RaceResult::abandoned);
    }
    ResetRoom();
}

void NetworkMagnager::OnCreatedRoom() {
    // The dialog was closed while the create request was under way, so the new room is left at
    // once.
    if (isClose) {
        room_.LeaveRoom();
        return;
    }
    Modules::listNamePlayer = {Modules::namePlayOnline};
}

void NetworkMagnager::OnJoinedRoom() {
    // The role is remembered here because the race report reads it after the room is gone;
    // ResetRoom leaves it alone.
    wasMaster_ = room_.isMaster();
    raceStarted_ = false;
    ResetRaceResult();
    // The guest introduces itself; the master's answer, SendJoinRoom, brings back both names.
    if (!wasMaster_) room_.Call("AskJoinRoom", CallTarget::master, {Modules::namePlayOnline});
}

void NetworkMagnager::OnCreateRoomFailed(RoomRefusal reason) {
    engine::log::Info("room not created ({}): {}", static_cast<int>(reason), RefusalMessage(true, false));
    if (showQuickMessage) showQuickMessage(RefusalMessage(true, false));
    if (refused) refused(RoomRequest::create, reason);
}

void NetworkMagnager::OnJoinRoomFailed(RoomRefusal reason) {
    engine::log::Info("room not joined ({}): {}", static_cast<int>(reason), RefusalMessage(false, false));
    if (showQuickMessage) showQuickMessage(RefusalMessage(false, false));
    if (refused) refused(RoomRequest::join, reason);
}

void NetworkMagnager::OnRandomJoinFailed() {
    engine::log::Info("no open room: {}", RefusalMessage(false, true));
    if (showQuickMessage) showQuickMessage(RefusalMessage(false, true));
    if (refused) refused(RoomRequest::random, RoomRefusal::noOpenRoom);
}

void NetworkMagnager::OnLeftRoom() { ResetRoom(); }

void NetworkMagnager::OnOtherPlayerLeft() {
    // Whoever stays when the other leaves during a race wins. The result goes out before the room
    // is left, since leaving leads to ResetRoom.
    if (Modules::startViewOnline) StartView(RaceResult::won);
    room_.LeaveRoom();
}

// ---- calls ----

void NetworkMagnager::OnCall(const std::string& name, std::span<const CallValue> parameters) {
    const std::string* text = TextParameter(parameters);
    // The role decides which calls are obeyed. A call meant for the other role, or one lacking its
    // text, falls through to the warning at the end.
    const bool master = room_.isMaster();
    if (name == "AskJoinRoom" && master && text) return OnAskJoinRoom(*text);
    if (name == "SendJoinRoom" && !master && text) {
        Modules::listNamePlayer = ExportDataArray(*text, ';');
        // The master puts its own name first, so for the guest the front of "Ann;Bob" is the
        // opponent, Ann.
        if (Modules::listNamePlayer.size() > 0) opponentName = Modules::listNamePlayer.front();
        return;
    }
    if (name == "SendKickPlayer" && !master && text) {
        // The kick goes out by name and the guest leaves on its own; a name that does not match is
        // ignored.
        if (*text == Modules::namePlayOnline) CancelRoom();
        return;
    }
    if (name == "SendSyncAvatar") {
        const auto* jpeg = parameters.empty() ? nullptr : std::get_if<std::vector<std::uint8_t>>(&parameters.front());
        // Bytes that cannot be shown are not kept, yet the waiting view is still told that an
        // answer came.
        if (jpeg && ShowOpponentPicture(*jpeg)) enemyPicture = *jpeg;
        if (pictureArrived) pictureArrived();
        return;
    }
    if (name == "SendNullAvatar") {
        enemyPicture.clear();
        if (pictureArrived) pictureArrived();
        return;
    }
    if (name == "SendSyncServer" && !master) return OnSendSyncServer();
    if (name == "SendSyncClient" && master) return OnSendSyncClient();
    if (name == "SendStartGame") return OnSendStartGame();
    engine::log::Warn("race call \"{}\" ignored", name);
}

void NetworkMagnager::OnAskJoinRoom(const std::string& guestName) {
    // The list is set, not appended to: a repeated ask must not grow it.
    Modules::listNamePlayer = {Modules::namePlayOnline, guestName};
    opponentName = guestName;
    room_.Call("SendJoinRoom", CallTarget::others, {ImportDataArray(Modules::listNamePlayer, ';')});
}

void NetworkMagnager::SyncAvatar() {
    if (!myPicture.empty()) room_.Call("SendSyncAvatar", CallTarget::others, {myPicture});
    else room_.Call("SendNullAvatar", CallTarget::others);
}

void NetworkMagnager::KickPlayer() {
    // The guest is entry 1 of the list, so the size check also guards the index below.
    if (!room_.isMaster() || Modules::listNamePlayer.size() < 2) return;
    room_.Call("SendKickPlayer", CallTarget::others, {Modules::listNamePlayer[1]});
}

// ---- the start sequence ----

void NetworkMagnager::StartGame() {
    if (!room_.isMaster()) return;
    room_.CloseRoom();
    CreateWriter(kTemplateServer);
    room_.Call("SendSyncServer", CallTarget::others);
    // Covers a guest that never answers. OnSendStartGame cancels the timer; otherwise the room is
    // left after ten seconds.
    Invoke("GiveUpStart", kStartLimitSeconds);
}

void NetworkMagnager::CreateWriter(const char* templateName) { room_.CreateObject(templateName); }

void NetworkMagnager::OnSendSyncServer() {
    // OnObjectCreated names objects this way, so the master's is found as "PreSyncServer(Clone)".
    // If none is found, syncRead is null and OnStream drops the frames, but the handshake goes on.
    syncRead = FindStream(std::string(kTemplateServer) + "(Clone)");
    if (syncRead) {
        syncRead->isWriting = false;
        syncRead->CallStart();
    }
    // The object reaches the master before the call below: both travel in order.
    CreateWriter(kTemplateClient);
    room_.Call("SendSyncClient", CallTarget::master);
    Invoke("GiveUpStart", kStartLimitSeconds);
}

void NetworkMagnager::OnSendSyncClient() {
    syncRead = FindStream(std::string(kTemplateClient) + "(Clone)");
    if (syncRead) {
        syncRead->isWriting = false;
        syncRead->CallStart();
    }
    // The master also starts through this call, so both devices take the same path in
    // OnSendStartGame.
    room_.Call("SendStartGame", CallTarget::all);
}

void NetworkMagnager::OnSendStartGame() {
    // A repeated start call must not reset the result of a race already running.
    if (raceStarted_) return;
    CancelInvoke("GiveUpStart");
    raceStarted_ = true;
    // A copy, because ResetRoom empties the room's list while the report still needs the names.
    playersAtStart = Modules::listNamePlayer;
    engine::log::Info("race started: {}", ImportDataArray(playersAtStart, ';'));
    ResetRaceResult();
    Modules::startViewOnline = true;
    Hooks().clickPlayGame(false);
    if (closeFindBox) closeFindBox();
}

void NetworkMagnager::GiveUpStart() {
    if (raceStarted_) return;
    engine::log::Warn("the race did not start within {} s: leaving the room", kStartLimitSeconds);
    CancelRoom();
    if (closeFindBox) closeFindBox();
}

// ---- leaving ----

void NetworkMagnager::CancelRoom() {
    // Leaving during a race is this player's loss; the opponent sees it leave and wins.
    if (Modules::startViewOnline) StartView(RaceResult::lost);
    room_.LeaveRoom();
}

void NetworkMagnager::ResetRoom() {
    // The frame counters live in the stream objects, so they are added to the totals before each
    // object is destroyed. A second reset finds the list empty and counts nothing twice.
    for (engine::GameObject* stream : streams_) {
        CountEnded(*stream->GetComponent<RaceStream>());
        scene().Destroy(stream);
    }
    streams_.clear();
    // Both pointed into the objects just destroyed.
    syncWrite = syncRead = nullptr;
    Modules::listNamePlayer.clear();
    const engine::GameObject* strip = Modules::panelViewEnemy;
    // Leaving with the opponent's strip still showing ends the race as a loss.
    if (Modules::startViewOnline && strip && strip->activeSelf()) StartView(RaceResult::lost);
    if (closeFindBox) closeFindBox();
}

void NetworkMagnager::DisconectNetwork() { room_.Disconnect(); }

// ---- stream objects ----

void NetworkMagnager::OnObjectCreated(int id, const std::string& templateName, bool mine) {
    // Objects of both players arrive here. Only this player's own becomes the writer; the other
    // waits in streams_ until the handshake finds it by name.
    engine::GameObject* object = scene().CreateObject(templateName + "(Clone)");
    auto* stream = object->AddComponent<RaceStream>();
    stream->objectId = id;
    stream->manager = this;
    streams_.push_back(object);
    if (!mine) return;
    syncWrite = stream;
    stream->isWriting = true;
    stream->CallStart();
}

void NetworkMagnager::OnObjectDestroyed(int id) {
    RaceStream* stream = StreamOf(id);
    if (!stream) return;
    // The shortcuts are cleared first, so neither is left pointing at a destroyed stream.
    if (stream == syncRead) syncRead = nullptr;
    if (stream == syncWrite) syncWrite = nullptr;
    CountEnded(*stream);
    std::erase(streams_, &stream->gameObject());
    scene().Destroy(&stream->gameObject());
}

void NetworkMagnager::OnStream(int id, std::span<const std::uint8_t> data) {
    RaceStream* stream = StreamOf(id);
    // Frames for any object but the current reader are dropped, including those that come before
    // the handshake has set it.
    if (stream && stream == syncRead) stream->Receive(data);
}

RaceStream* NetworkMagnager::StreamOf(int objectId) const {
    for (engine::GameObject* object : streams_)
        if (RaceStream* stream = object->GetComponent<RaceStream>(); stream->objectId == objectId) return stream;
    return nullptr;
}

RaceStream* NetworkMagnager::FindStream(const std::string& name) const {
    for (engine::GameObject* object : streams_)
        if (object->name() == name) return object->GetComponent<RaceStream>();
    return nullptr;
}

void NetworkMagnager::CountEnded(const RaceStream& stream) {
    framesFromEnded_ += stream.framesReceived;
    framesSentFromEnded_ += stream.framesSent;
}

int NetworkMagnager::FramesSent() const {
    // Ended and live streams add up: 120 frames from a destroyed stream and 30 from a live one
    // give 150.
    int frames = framesSentFromEnded_;
    for (engine::GameObject* object : streams_) frames += object->GetComponent<RaceStream>()->framesSent;
    return frames;
}

int NetworkMagnager::FramesReceived() const {
    int frames = framesFromEnded_;
    for (engine::GameObject* object : streams_) frames += object->GetComponent<RaceStream>()->framesReceived;
    return frames;
}
