#include "server/score/PostWriter.h"

#include <chrono>
#include <span>

#include <spdlog/spdlog.h>

namespace score {
namespace {

std::int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

PostWriter::PostWriter(StoreHandle& store) : store_(store) {}

bool PostWriter::Submit(ScoreRow row) {
    Pending pending{std::move(row)};
    std::unique_lock lock(mutex_);
    queue_.push_back(&pending);
    while (!pending.finished) {
        if (committing_) {
            finished_.wait(lock);
            continue;
        }
        // No commit under way: this request commits the queue, its own post included.
        committing_ = true;
        std::vector<Pending*> batch;
        while (!queue_.empty() && batch.size() < kMaxBatch) {
            batch.push_back(queue_.front());
            queue_.pop_front();
        }
        lock.unlock();
        const std::vector<bool> stored = Commit(batch);
        lock.lock();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch[i]->stored = stored[i];
            batch[i]->finished = true;
        }
        committing_ = false;
        finished_.notify_all();
    }
    return pending.stored;
}

std::vector<bool> PostWriter::Commit(const std::vector<Pending*>& batch) {
    const auto store = store_.Get();
    std::vector<ScoreRow> rows;
    rows.reserve(batch.size());
    for (Pending* pending : batch) rows.push_back(std::move(pending->row));
    const auto apply = [&](std::span<const ScoreRow> some) {
        if (!store) return false;
        try {
            store->Apply(some, NowMicros());
            return true;
        } catch (const StoreError& error) {
            spdlog::error("posts not stored: {}", error.what());
            return false;
        }
    };
    if (apply(rows)) return std::vector<bool>(batch.size(), true);
    // One failed transaction must not cost the other posts of its batch: each on its own.
    std::vector<bool> stored(batch.size(), false);
    if (batch.size() > 1)
        for (std::size_t i = 0; i < batch.size(); ++i) stored[i] = apply(std::span(rows).subspan(i, 1));
    return stored;
}

} // namespace score
