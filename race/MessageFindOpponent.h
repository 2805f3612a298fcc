#pragma once
// Quick match: connects to the room server, joins any open room or makes one, shows both
// players, counts down three seconds once both are in and lets the master start the race.
#include "engine/scene/Component.h"

class NetworkMagnager;

class MessageFindOpponent : public engine::Component {
public:
    int startCount = 3;       // the countdown's first number
    int countTime = 3;        // seconds left in the countdown
    bool randomRoom = false;  // a random join was asked for since the dialog opened
    bool isClose = false;     // the player closed the dialog

    void Configure(engine::Params& p) override;
    void CallStart();
    void CheckRooms();
    void RunCountTime();
    void UpdateAvatarEnemy();
    void ButtonCloseBox();
    // Leaves the quick match for the named-room lobby.
    void ButtonRooms();
    // A countdown is running or has ended: both players were in the room.
    bool Counting() const { return counting_; }
    std::span<const engine::NamedMethod> NamedMethods() const override;

private:
    void ShowNames();
    NetworkMagnager* manager_ = nullptr;
    bool counting_ = false;
};
