/*
 * Opens the score store on first use and shares it with later callers, holding the mutex during
 * the attempt and waiting a second after a failed one before trying again.
 */
#include "server/score/StoreHandle.h"

#include <spdlog/spdlog.h>

namespace score {

StoreHandle::StoreHandle(std::string db) : db_(std::move(db)) {}

std::shared_ptr<ScoreStore> StoreHandle::Get() {
    std::lock_guard lock(mutex_);
    if (store_) return store_;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextTry_) return nullptr;
    nextTry_ = now + std::chrono::seconds(1);
    try {
        store_ = OpenScoreStore(db_);
        spdlog::info("database open");
    } catch (const StoreError& error) {
        spdlog::error("database unavailable: {}", error.what());
    }
    return store_;
}

} // namespace score
