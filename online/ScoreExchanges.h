#pragma once
// The exchanges with the score service, shared by every caller (results page, opponents,
// race lobby).
//
// Storing the player's row: at most one store exchange is in flight. A caller that asks while
// one is in flight waits for that one's result. Its form carries the race counts of that
// moment; on "Done" exactly those are subtracted, so a race result that arrives while the
// post is on its way is neither lost nor sent twice. The counts not yet delivered are saved
// with their twin (Modules::SaveRaceCountsNow) whenever they change.
#include <memory>

#include "engine/web/Web.h"
#include "online/ScoreForms.h"

namespace online {

class StoreTicket {
public:
    struct Outcome {
        bool done = false;
        bool succeeded = false;
    };
    StoreTicket() = default;
    bool IsDone() const;
    // Done, and the service answered "Done".
    bool succeeded() const;

private:
    friend StoreTicket PostPlayerRow();
    explicit StoreTicket(std::shared_ptr<const Outcome> outcome) : outcome_(std::move(outcome)) {}
    std::shared_ptr<const Outcome> outcome_;
};

// Starts a store exchange, or joins the one in flight.
StoreTicket PostPlayerRow();
bool StoreInFlight();

enum class Board { world, country, multiplayer };
// Fetches one board (the country board of the saved "CodeCountry"). Await it, then ParseBoard
// its text(): a failure gives the empty text, which is no rows.
engine::web::Request FetchBoard(Board board);

// The saved country code, "" when none.
std::string SavedCountry();

// Adds one race result to the counts still to deliver and saves them.
enum class RaceCount { win, lose, fail };
void CountRace(RaceCount count);

} // namespace online
