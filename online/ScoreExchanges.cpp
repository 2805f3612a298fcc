/*
 * Stores the player's row at the score service and fetches its boards. A static slot holds the
 * store exchange in flight, and its callers share one outcome through their tickets. The reply
 * empties the slot, takes the delivered race counts off the live ones, releases a waiting run
 * record and marks the outcome. Board fetches bypass the slot and go straight to the caller.
 */
#include "online/ScoreExchanges.h"

#include <algorithm>
#include <optional>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "core/SavedForms.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "online/RunRecordPost.h"

namespace online {

namespace {

struct Exchange {
    engine::web::Request request;
    std::shared_ptr<StoreTicket::Outcome> outcome;
    int win = 0, lose = 0, fail = 0;  // what the form carried
    int score = 0;
};

std::optional<Exchange>& InFlight() {
    static std::optional<Exchange> exchange;
    return exchange;
}

void Settle(const engine::web::Reply& reply) {
    // The slot is emptied first, so a caller that asks from here on starts a new post and does not
    // join one that has ended.
    Exchange exchange = std::move(*InFlight());
    InFlight().reset();
    // The text decides, not the transport: a reply that arrives with other words leaves the counts
    // for the next post.
    const bool stored = reply.text() == "Done";
    if (stored) {
        // With 3 wins sent and a fourth counted during the post, 4 - 3 leaves 1 to deliver. The
        // floor of zero covers counts that were lowered meanwhile.
        Modules::winNow = std::max(0, Modules::winNow - exchange.win);
        Modules::loseNow = std::max(0, Modules::loseNow - exchange.lose);
        Modules::failNow = std::max(0, Modules::failNow - exchange.fail);
        if (exchange.win || exchange.lose || exchange.fail) Modules::SaveRaceCountsNow();
        SendRecordIfPosted(exchange.score);
    } else if (reply.ok()) {
        engine::log::Info("score service: the store exchange answered '{}', not Done", reply.body.substr(0, 40));
    }
    exchange.outcome->done = true;
    exchange.outcome->succeeded = stored;
}

} // namespace

// A ticket without an outcome is done but not succeeded, so a poller neither waits for it nor
// takes the row as stored.
bool StoreTicket::IsDone() const { return !outcome_ || outcome_->done; }
bool StoreTicket::succeeded() const { return outcome_ && outcome_->done && outcome_->succeeded; }

std::string SavedCountry() { return SaveLoadData::LoadData("CodeCountry", true); }

StoreTicket PostPlayerRow() {
    // A request cancelled under it (the transport changed) never answers: it failed.
    if (InFlight() && InFlight()->request.IsDone()) Settle(InFlight()->request.reply());
    if (InFlight()) return StoreTicket(InFlight()->outcome);
    auto outcome = std::make_shared<StoreTicket::Outcome>();
    // The form needs the device identifier, which comes from the store; without one the ticket is
    // already done and failed.
    if (!Modules::store) {
        outcome->done = true;
        return StoreTicket(outcome);
    }
    const StoreValues values{engine::device::Identifier(*Modules::store),
                             Modules::fbName,
                             Modules::fbLinkAvatar,
                             Modules::totalScore,
                             SavedCountry(),
                             Modules::winNow,
                             Modules::loseNow,
                             Modules::failNow};
    Exchange& exchange = InFlight().emplace();
    exchange.outcome = outcome;
    exchange.win = values.win;
    exchange.lose = values.lose;
    exchange.fail = values.fail;
    exchange.score = saved_forms::RoundToInt(values.best);
    exchange.request = engine::web::Post(Modules::linkPost, StoreForm(values), ScoreLimits());
    // Settle reads the slot, so the counts, score and outcome must be in it before the callback is
    // set. The ticket is made from the local outcome and stays valid once the slot is emptied.
    exchange.request.OnDone(Settle);
    return StoreTicket(outcome);
}

bool StoreInFlight() { return InFlight().has_value(); }

engine::web::Request FetchBoard(Board board) {
    switch (board) {
    case Board::world: return engine::web::Post(Modules::linkGet, BoardForm(), ScoreLimits());
    case Board::country:
        return engine::web::Post(Modules::linkGetCountry, CountryBoardForm(SavedCountry()), ScoreLimits());
    case Board::multiplayer: return engine::web::Post(Modules::linkGetDataMultiplayer, BoardForm(), ScoreLimits());
    }
    return {};
}

void CountRace(RaceCount count) {
    // Selects the counter by reference, so one increment and one save serve all three results.
    int& field = count == RaceCount::win ? Modules::winNow : count == RaceCount::lose ? Modules::loseNow : Modules::failNow;
    ++field;
    Modules::SaveRaceCountsNow();
}

} // namespace online
