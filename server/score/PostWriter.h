#pragma once
// Posts are committed in batches: the request that finds no commit under way commits every
// post queued at that moment in one transaction, for all of them, while the posts arriving
// meanwhile queue for the next one. One commit serves many requests, and each request is
// answered only once its own transaction has committed.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "server/score/ScoreFields.h"
#include "server/score/StoreHandle.h"

namespace score {

class PostWriter {
public:
    explicit PostWriter(StoreHandle& store);

    // Blocks until the row is committed (true) or the store failed to take it (false).
    bool Submit(ScoreRow row);

private:
    // Lives on the submitting thread's stack until its outcome is known.
    struct Pending {
        ScoreRow row;
        bool finished = false;
        bool stored = false;
    };
    static constexpr std::size_t kMaxBatch = 512;

    // Applies the batch and says for each post whether it is stored.
    std::vector<bool> Commit(const std::vector<Pending*>& batch);

    StoreHandle& store_;
    std::mutex mutex_;
    std::condition_variable finished_; // a commit ended: one wake for every waiting request
    std::deque<Pending*> queue_;
    bool committing_ = false;
};

} // namespace score
