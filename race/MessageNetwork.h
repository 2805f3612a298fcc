#pragma once
// The named-room lobby: the player's race name and a room name, the open rooms (at most ten,
// refreshed every three seconds), making a named room, joining any room or a listed one, and
// the room dialog once in a room. Its ranking view shows the two-player board of the score
// service: the player's row is stored first (the shared store exchange), then the board is
// fetched; until rows arrive (or while the service cannot be reached) its loading caption
// shows.
#include <string>

#include "engine/scene/Component.h"
#include "engine/web/Web.h"
#include "online/BoardRows.h"
#include "online/ScoreExchanges.h"

class NetworkMagnager;

class MessageNetwork : public engine::Component {
public:
    static constexpr int kListedRooms = 10;
    static constexpr float kRefreshSeconds = 3;

    void CallStart();
    void Update() override;
    void UpdateRooms();
    void ButtonCreateRoom();
    void ButtonJoinRandom();
    void ButtonJoinSelect(const std::string& nameRoom);
    void ButtonCloseBox();
    void HideQuickMessage();
    void ReturnColorPlay();
    void ReturnColorRoom();
    // The rooms view and the ranking view.
    void ButtonNetwork();
    void ButtonRanking();
    // Waits for the store exchange, then fetches the board.
    void PostDataMultiplayer();
    // The rooms listed now, as "name players/maximum".
    std::vector<std::string> ListedRooms();
    int RankingRows() const { return ranking_.rows; }
    bool statusPost = false;  // the player's row is stored
    std::span<const engine::NamedMethod> NamedMethods() const override;

private:
    // The field, cut to what the save can keep, goes to `kept` and is saved; a blank one
    // flashes its placeholder.
    bool CheckAndSave(std::string_view field, std::string& kept, void (*save)(), std::string_view restore);
    bool CheckAndSavePlay();
    bool CheckAndSaveRoom();
    void ShowQuickMessage(const std::string& text);
    void ShowTexts();
    void ShowView(bool ranking);
    engine::Routine GetRanking();
    NetworkMagnager* manager_ = nullptr;
    online::BoardList ranking_;
    online::StoreTicket store_;
    engine::web::Request request_;
    bool rankingShown_ = false;
    bool roomShown_ = false;  // the room dialog is open over the lobby
};

// One entry of the room list: a tap joins its room.
class ButtonRoom : public engine::Component {
public:
    std::string nameRoom = "Room1";
    void ClickButton();
    std::span<const engine::NamedMethod> NamedMethods() const override;
};

// The room dialog: the room's name with its player count, the opponent, and on the master
// the kick and start buttons once the guest is in.
class MessageRoom : public engine::Component {
public:
    void Update() override;
    void UpdateStatus();
    void ButtonKick();
    void ButtonStart();
    void ButtonClose();
    std::span<const engine::NamedMethod> NamedMethods() const override;
};
