/*
 * Gives each job state the word the table stores for it, and picks the database backend from the
 * form of the address.
 */
#include "server/score/VerifyStore.h"

namespace score {

std::string_view JobStateName(JobState state) {
    switch (state) {
    case JobState::queued: return "queued";
    case JobState::running: return "running";
    case JobState::verified: return "verified";
    case JobState::refused: return "refused";
    case JobState::failed: return "failed";
    case JobState::timed_out: return "timed_out";
    }
    // Only a value cast from outside the enumeration gets here.
    return "failed";
}

std::unique_ptr<VerifyStore> OpenVerifyStore(const std::string& db) {
    return IsPostgresAddress(db) ? OpenPostgresVerifyStore(db) : OpenSqliteVerifyStore(db);
}

} // namespace score
