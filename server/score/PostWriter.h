#pragma once
// Posts are committed in batches by writer threads: a free writer takes every post queued
// so far, applies them in one transaction and only then wakes each request of the batch,
// which answers "Done" or an error. One commit serves many requests, and while it runs the
// posts arriving meanwhile queue for the next one. SQLite takes one writer; PostgreSQL
// commits several batches at once, each on its own connection, while others wait for disk.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include "server/score/ScoreFields.h"
#include "server/score/StoreHandle.h"

namespace score {

// The batch with one row per device, in device order: applying it is applying the posts one
// after another (the last profile, the highest score, the race counts added), with fewer
// statements and no device twice in one.
std::vector<ScoreRow> MergeByDevice(std::vector<ScoreRow> rows);

class PostWriter {
public:
    PostWriter(StoreHandle& store, int writers);
    // Commits what is queued, then stops the threads.
    ~PostWriter();
    PostWriter(const PostWriter&) = delete;
    PostWriter& operator=(const PostWriter&) = delete;

    // Blocks until the row is committed (true) or the store failed to take it (false).
    bool Submit(ScoreRow row);

private:
    // Lives on the submitting thread's stack until the writer releases `done`.
    struct Pending {
        ScoreRow row;
        bool stored = false;
        std::binary_semaphore done{0};
    };
    static constexpr std::size_t kMaxBatch = 512;

    void Run();
    // Applies the batch and says for each post whether it is stored.
    std::vector<bool> Commit(const std::vector<Pending*>& batch);

    StoreHandle& store_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::vector<Pending*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace score
