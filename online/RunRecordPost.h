#pragma once
// The record of a run that set a new best goes to the score service after the score post
// that carries that best, so that the service can replay it and count the best as verified.
// It never holds up a page: the post runs beside the game, and a failure is one log line
// (the record is not sent again; the next new best sends its own).
#include <string>

namespace online {

// A new best's packed record, sent once a store exchange that carried at least `score` has
// been answered "Done". A newer best replaces a record still waiting.
void PostRecordAfterBest(std::string packed, int score);
// A store exchange that carried `score` was answered "Done" (the score exchanges call this).
void SendRecordIfPosted(int score);
// Forgets the waiting record and any post in flight (tests, a new session).
void ResetRecordPost();

} // namespace online
