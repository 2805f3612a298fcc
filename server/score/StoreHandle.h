#pragma once
// The store, opened when first needed and opened again later when it could not be: a server
// started before its database (or on a broken file) answers errors until the store opens.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "server/score/ScoreStore.h"

namespace score {

class StoreHandle {
public:
    explicit StoreHandle(std::string db);

    // The open store, or nullptr when it cannot be opened now; tries at most once a second
    // and logs each failed try.
    std::shared_ptr<ScoreStore> Get();

private:
    std::string db_;
    std::mutex mutex_;
    std::shared_ptr<ScoreStore> store_;
    std::chrono::steady_clock::time_point nextTry_{};
};

} // namespace score
