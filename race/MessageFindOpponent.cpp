/*
 * Runs the quick match dialog as a chain of timed calls. CallStart puts its callbacks into the
 * shared room manager and starts CheckRooms, which repeats once a second until the room holds two
 * players. RunCountTime then takes over, ticks the countdown and asks the manager to start the
 * game. Both exit buttons cancel the pending calls and leave the room. CallStart must run first,
 * because it sets manager_.
 */
#include "race/MessageFindOpponent.h"

#include <array>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "race/LobbyLabels.h"
#include "race/NetworkMagnager.h"
#include "race/RaceStream.h"

void MessageFindOpponent::Configure(engine::Params& p) {
    // The configured number stays in startCount, so each opening can restart the countdown from
    // it.
    p.Read("countTime", startCount);
    countTime = startCount;
}

void MessageFindOpponent::CallStart() {
    // Drops timed calls left from an earlier opening, which would otherwise run beside the new
    // chain.
    CancelInvoke();
    manager_ = RoomManager();
    if (!manager_) return;
    manager_->Connect();
    manager_->enemyPicture.clear();
    manager_->isClose = false;
    // A refused random join is answered by opening a room with an empty name, unless the dialog
    // was closed while the answer was on its way.
    manager_->refused = [this](RoomRequest what, engine::net::RoomRefusal) {
        if (what == RoomRequest::random && !isClose) manager_->CreateRoom("");
    };
    manager_->pictureArrived = [this] { UpdateAvatarEnemy(); };
    manager_->closeFindBox = [this] { slots::SetShown(&gameObject(), false); };
    if (engine::Image* mine = slots::ChildImage(&gameObject(), "myAvatar"))
        mine->sprite = Modules::fbMyAvatar.empty() ? Modules::iconAvatarNull : Modules::fbMyAvatar;
    UpdateAvatarEnemy();
    SetLabel(gameObject(), "TextTitle", languages::LocalText("menuFindOpponents"));
    SetLabel(gameObject(), "textVersus", languages::LocalText("raceVersus"));
    SetLabel(gameObject(), "textRooms", languages::LocalText("raceRooms"));
    SetLabel(gameObject(), "iconLoading", languages::LocalText("raceSearching"), 'B');
    ShowNames();
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "iconLoading"), true);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "numLoading"), false);
    randomRoom = false;
    isClose = false;
    counting_ = false;
    countTime = startCount;
    CheckRooms();
}

void MessageFindOpponent::ShowNames() {
    SetLabel(gameObject(), "textMyName", Modules::namePlayOnline);
    // The opponent's name is used only while two players are listed, so an empty seat shows the
    // general word for a competitor.
    const bool known = manager_ && !manager_->opponentName.empty() && Modules::listNamePlayer.size() >= 2;
    SetLabel(gameObject(), "textEnemyName", known ? manager_->opponentName : languages::LocalText("raceCompetitor"));
}

void MessageFindOpponent::CheckRooms() {
    if (!manager_) return;
    engine::net::RoomClient& room = manager_->room();
    if (room.inRoom()) {
        // With two players this chain ends: the return skips the next CheckRooms, and RunCountTime
        // carries on.
        if (room.roomPlayers() == 2) {
            counting_ = true;
            manager_->SyncAvatar();
            slots::SetShown(Modules::GetChildGameObject(&gameObject(), "iconLoading"), false);
            engine::GameObject* number = Modules::GetChildGameObject(&gameObject(), "numLoading");
            slots::SetShown(number, true);
            if (engine::Label* label = slots::ChildLabel(&gameObject(), "numLoading")) label->text = std::to_string(countTime);
            Invoke("RunCountTime", 1.0f);
            return;
        }
        Invoke("CheckRooms", 1.0f);
        return;
    }
    // randomRoom limits this to one join request per opening. Later passes wait for the answer,
    // and the refused callback deals with a refusal.
    if (room.inLobby() && !randomRoom) {
        manager_->JoinRandomRoom();
        randomRoom = true;
    }
    Invoke("CheckRooms", 1.0f);
}

void MessageFindOpponent::RunCountTime() {
    // From 3 the label goes to 2, 1 and 0 a second apart, and the tick that reaches 0 starts the
    // game, three seconds after both players were in.
    --countTime;
    ShowNames();
    if (engine::Label* label = slots::ChildLabel(&gameObject(), "numLoading")) label->text = std::to_string(countTime);
    if (countTime > 0) {
        Invoke("RunCountTime", 1.0f);
        return;
    }
    CancelInvoke();
    if (manager_) manager_->StartGame();  // the master's order; the guest waits for it
}

void MessageFindOpponent::UpdateAvatarEnemy() {
    const bool picture = manager_ && !manager_->enemyPicture.empty();
    if (engine::Image* enemy = slots::ChildImage(&gameObject(), "enemyAvatar"))
        enemy->sprite = picture ? kOpponentPictureSprite : Modules::iconAvatarNull;
    ShowNames();
}

void MessageFindOpponent::ButtonCloseBox() {
    CancelInvoke();
    slots::FireTrigger(&gameObject(), "TriClose");
    // Set before CancelRoom, so a refusal that comes in from here on does not open a new room.
    isClose = true;
    if (manager_) {
        manager_->isClose = true;
        manager_->CancelRoom();
    }
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageFindOpponent::ButtonRooms() {
    CancelInvoke();
    isClose = true;
    if (manager_) {
        manager_->isClose = true;
        manager_->CancelRoom();
    }
    // The quick match is left before the panel opens, and the call by name means this class needs
    // no knowledge of the panel's type.
    slots::CallOn(Modules::GetChildGameObject(&gameObject(), "panelNetwork"), "CallStart");
}

std::span<const engine::NamedMethod> MessageFindOpponent::NamedMethods() const {
    static const std::array methods{engine::Named<&MessageFindOpponent::CallStart>("CallStart"),
                                    engine::Named<&MessageFindOpponent::CheckRooms>("CheckRooms"),
                                    engine::Named<&MessageFindOpponent::RunCountTime>("RunCountTime"),
                                    engine::Named<&MessageFindOpponent::ButtonCloseBox>("ButtonCloseBox"),
                                    engine::Named<&MessageFindOpponent::ButtonRooms>("ButtonRooms")};
    return methods;
}
