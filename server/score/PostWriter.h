#pragma once
// Posts are committed by one writer thread, in batches: every post that arrives while a
// commit is under way joins the next transaction, so one commit serves many requests and
// each request is answered only once its own transaction has committed.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "server/score/ScoreFields.h"
#include "server/score/StoreHandle.h"

namespace score {

class PostWriter {
public:
    explicit PostWriter(StoreHandle& store);
    ~PostWriter(); // commits what is queued, then stops
    PostWriter(const PostWriter&) = delete;
    PostWriter& operator=(const PostWriter&) = delete;

    // Blocks until the row is committed (true) or the store failed to take it (false).
    bool Submit(ScoreRow row);

private:
    struct Pending {
        ScoreRow row;
        std::promise<bool> stored;
    };
    static constexpr std::size_t kMaxBatch = 512;

    void Run();
    void Commit(std::vector<Pending>& batch);

    StoreHandle& store_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace score
