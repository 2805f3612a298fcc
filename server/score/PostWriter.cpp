#include "server/score/PostWriter.h"

#include <chrono>

#include <spdlog/spdlog.h>

namespace score {
namespace {

std::int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

PostWriter::PostWriter(StoreHandle& store) : store_(store), thread_([this] { Run(); }) {}

PostWriter::~PostWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool PostWriter::Submit(ScoreRow row) {
    std::future<bool> stored;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back({std::move(row), {}});
        stored = queue_.back().stored.get_future();
    }
    wake_.notify_one();
    return stored.get();
}

void PostWriter::Run() {
    std::vector<Pending> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            while (!queue_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        Commit(batch);
        batch.clear();
    }
}

void PostWriter::Commit(std::vector<Pending>& batch) {
    const auto store = store_.Get();
    std::vector<ScoreRow> rows;
    rows.reserve(batch.size());
    for (Pending& pending : batch) rows.push_back(std::move(pending.row));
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
    if (apply(rows)) {
        for (Pending& pending : batch) pending.stored.set_value(true);
        return;
    }
    // One failed transaction must not cost the other posts of its batch: each on its own.
    for (std::size_t i = 0; i < batch.size(); ++i)
        batch[i].stored.set_value(batch.size() > 1 && apply(std::span(rows).subspan(i, 1)));
}

} // namespace score
