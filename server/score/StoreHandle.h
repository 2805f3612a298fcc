#pragma once
// A store, opened when first needed and opened again later when it could not be: a server
// started before its database (or on a broken file) answers errors until the store opens.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include <spdlog/spdlog.h>

#include "server/score/ScoreStore.h"
#include "server/score/VerifyStore.h"

namespace score {

template <typename Store> class Reopening {
public:
    using Opener = std::unique_ptr<Store> (*)(const std::string&);
    // `what` names the store in the log: "database open", "database unavailable: ...".
    Reopening(std::string db, Opener open, const char* what) : db_(std::move(db)), open_(open), what_(what) {}

    // The open store, or nullptr when it cannot be opened now; tries at most once a second
    // and logs each failed try.
    std::shared_ptr<Store> Get() {
        std::lock_guard lock(mutex_);
        if (store_) return store_;
        const auto now = std::chrono::steady_clock::now();
        if (now < nextTry_) return nullptr;
        nextTry_ = now + std::chrono::seconds(1);
        try {
            store_ = open_(db_);
            spdlog::info("{} open", what_);
        } catch (const StoreError& error) {
            spdlog::error("{} unavailable: {}", what_, error.what());
        }
        return store_;
    }

private:
    std::string db_;
    Opener open_;
    const char* what_;
    std::mutex mutex_;
    std::shared_ptr<Store> store_;
    std::chrono::steady_clock::time_point nextTry_{};
};

// The score rows.
struct StoreHandle : Reopening<ScoreStore> {
    explicit StoreHandle(std::string db) : Reopening(std::move(db), OpenScoreStore, "database") {}
};

// The verification queue and the verified bests, in the same database.
struct VerifyStoreHandle : Reopening<VerifyStore> {
    explicit VerifyStoreHandle(std::string db) : Reopening(std::move(db), OpenVerifyStore, "verification queue") {}
};

} // namespace score
