/*
 * Fills the opponent lists along one of two paths, chosen by the country setting. The country path
 * stores the player's row, polls that exchange and, once it has succeeded, fetches the board and
 * filters it. The friends path asks the social controller to post and to fetch, repeating each
 * request every second until it is accepted. The steps are queued by name, so a rebuild or a
 * disable can cancel those still pending.
 */
#include "online/LoadListEnemy.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NamedMethods.h"
#include "engine/scene/Routine.h"
#include "services/social/FacebookController.h"

std::span<const engine::NamedMethod> LoadListEnemy::NamedMethods() const {
    // Invoke looks methods up by these strings, so a renamed entry needs its Invoke calls changed
    // too. CallStart is known as "LoadOpponents".
    static const engine::NamedMethod methods[] = {
        engine::Named<&LoadListEnemy::CallStart>("LoadOpponents"),
        engine::Named<&LoadListEnemy::PostScoreWorld>("PostScoreWorld"),
        engine::Named<&LoadListEnemy::PostScoreFBNew>("PostScoreFBNew"),
        engine::Named<&LoadListEnemy::GetScoreFBNew>("GetScoreFBNew"),
    };
    return methods;
}

void LoadListEnemy::OnDisable() {
    CancelInvoke();
    // Only the board request is cancelled; the store exchange may be shared with other callers.
    board_.Cancel();
}

void LoadListEnemy::CallStart() {
    // Pending steps, the routine and the board request go before the lists are emptied, so a late
    // reply for the previous run cannot add to the new lists.
    CancelInvoke();
    StopAllRoutines();
    board_.Cancel();
    statusPost = false;
    Modules::fbNameEnemy.clear();
    Modules::fbAvatarEnemy.clear();
    Modules::fbHighScore.clear();
    if (Modules::countryEnemy == 1) {
        store_ = online::PostPlayerRow();
        Invoke("PostScoreWorld", 0);
        return;
    }
    if (FacebookController* controller = TheFacebookController()) {
        controller->isPostDone = false;
        controller->isGetDone = false;
        controller->getEnemy = true;
    }
    Invoke("PostScoreFBNew", 0);
    Invoke("GetScoreFBNew", 0);
}

void LoadListEnemy::PostScoreFBNew() {
    FacebookController* controller = TheFacebookController();
    if (!controller || !controller->PostScoreWhenLoggedIn()) Invoke("PostScoreFBNew", 1.0f);
}

void LoadListEnemy::GetScoreFBNew() {
    FacebookController* controller = TheFacebookController();
    if (!controller || !controller->GetScoresWhenPosted()) Invoke("GetScoreFBNew", 1.0f);
}

void LoadListEnemy::PostScoreWorld() {
    statusPost = store_.succeeded();
    if (!statusPost) {
        // A failed store is never retried here: the next run's reset starts a new one.
        if (!store_.IsDone()) Invoke("PostScoreWorld", 1.0f);
        return;
    }
    StartRoutine(GetScoreCountry());
}

engine::Routine LoadListEnemy::GetScoreCountry() {
    board_ = online::FetchBoard(online::Board::country);
    co_await engine::Await(board_);
    FillOpponents(board_.reply().text(), Modules::totalScore);
}

// Appends to all three lists together, so one index means the same player in each. With a best of
// 500, rows of 900, 500 and 300 add the first two.
void FillOpponents(std::string_view boardReply, float best) {
    for (const online::BoardRow& row : online::ParseBoard(boardReply)) {
        const float score = static_cast<float>(row.value);
        if (score < best) continue;
        Modules::fbNameEnemy.push_back(row.name);
        Modules::fbAvatarEnemy.push_back(row.avatar);
        Modules::fbHighScore.push_back(score);
    }
}
