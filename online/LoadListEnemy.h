#pragma once
// The score-board opponents of a single-player run: before each run the players ahead of
// the player's best, from the country board, highest first, into the game state's
// fbNameEnemy, fbAvatarEnemy and fbHighScore (the last entry is the next target). With the
// competitor setting on friends the lists come from the friends' scores on the social
// network instead (the social-network controller fills them): no score-service exchange is
// made then, and the lists stay empty while the player is logged out.
//
// Sits on the main page's "MainCamera"; the run's reset calls its "LoadOpponents".
#include <span>

#include "engine/scene/Component.h"
#include "engine/web/Web.h"
#include "online/ScoreExchanges.h"

class LoadListEnemy : public engine::Component {
public:
    bool statusPost = false;

    std::span<const engine::NamedMethod> NamedMethods() const override;
    void OnDisable() override;

    // Rebuilds the candidate lists (empties them, then fills them when the board arrives).
    void CallStart();
    void PostScoreWorld();
    // The friends path: waits for a log-in, then the own score's read and post, then the
    // friends' scores.
    void PostScoreFBNew();
    void GetScoreFBNew();

private:
    engine::Routine GetScoreCountry();
    online::StoreTicket store_;
    engine::web::Request board_;
};

// The players of a board reply whose value is at least the player's best, in board order.
void FillOpponents(std::string_view boardReply, float best);
