/*
 * Gathers score posts from waiting callers into shared writes to the store. Submit queues a
 * pointer to its own Pending and blocks; a writer thread in Run takes the whole queue, commits it
 * in batches of at most kMaxBatch and wakes each caller with its result. The mutex guards the
 * queue and the stop flag, and is not held while the store works. Destruction lets the writers
 * empty the queue before they are joined.
 */
#include "server/score/PostWriter.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <string_view>
#include <unordered_map>

#include <spdlog/spdlog.h>

namespace score {
namespace {

std::int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Folds rows of one device together: the latest name, avatar and country win, the best score stays
// and the counts add up. Scores 50 then 30 with one win each become score 50 with two wins.
std::vector<ScoreRow> MergeByDevice(std::vector<ScoreRow> rows) {
    std::vector<ScoreRow> merged;
    merged.reserve(rows.size()); // never moves: the keys below view its device ids
    std::unordered_map<std::string_view, std::size_t> seen;
    for (ScoreRow& row : rows) {
        const auto found = seen.find(row.device);
        if (found == seen.end()) {
            merged.push_back(std::move(row));
            // The key must view the stored row, because `row` has just been moved from.
            seen.emplace(merged.back().device, merged.size() - 1);
            continue;
        }
        ScoreRow& into = merged[found->second];
        into.name = std::move(row.name);
        into.avatar = std::move(row.avatar);
        into.country = std::move(row.country);
        into.score = std::max(into.score, row.score);
        into.win += row.win;
        into.lose += row.lose;
        into.fail += row.fail;
    }
    // Sorting moves the device ids that the keys of `seen` view, so the map must not be used from
    // here on.
    std::sort(merged.begin(), merged.end(), [](const ScoreRow& a, const ScoreRow& b) { return a.device < b.device; });
    return merged;
}

// At least one writer is needed, since only a writer releases a waiting Submit.
PostWriter::PostWriter(StoreHandle& store, int writers) : store_(store) {
    for (int i = 0; i < writers; ++i) threads_.emplace_back([this] { Run(); });
}

PostWriter::~PostWriter() {
    {
        // Setting the flag under the lock keeps a writer from testing it, missing the notification
        // and then sleeping for good.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool PostWriter::Submit(ScoreRow row) {
    // Lives on this stack while the queue holds its address; that works only because acquire
    // blocks until the writer has finished with it.
    Pending pending{std::move(row)};
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&pending);
    }
    queued_.notify_one();
    pending.done.acquire();
    return pending.stored;
}

void PostWriter::Run() {
    std::vector<Pending*> taken;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // An empty queue here means stopping. With posts still queued, a stopping writer
            // carries on and commits them first.
            if (queue_.empty()) return;
            // `taken` is empty at this point, so the swap leaves an empty queue, and new posts can
            // gather during the commit.
            taken.swap(queue_);
        }
        for (std::size_t from = 0; from < taken.size(); from += kMaxBatch) {
            const std::vector<Pending*> batch(taken.begin() + static_cast<long>(from),
                                              taken.begin() + static_cast<long>(std::min(taken.size(), from + kMaxBatch)));
            const std::vector<bool> stored = Commit(batch);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                // The result must be written before release, which is what lets the caller read
                // it.
                batch[i]->stored = stored[i];
                batch[i]->done.release(); // the request may end at once: `batch[i]` is not touched again
            }
        }
        taken.clear();
    }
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
    // The merge works on a copy, so `rows` keeps the separate posts for the retry below.
    if (apply(MergeByDevice(rows))) return std::vector<bool>(batch.size(), true);
    // One failed transaction must not cost the other posts of its batch: each on its own.
    std::vector<bool> stored(batch.size(), false);
    // A batch of one is not retried, as that would only repeat the same write.
    if (batch.size() > 1)
        for (std::size_t i = 0; i < batch.size(); ++i) stored[i] = apply(std::span(rows).subspan(i, 1));
    return stored;
}

} // namespace score
