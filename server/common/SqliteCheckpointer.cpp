#include "server/common/SqliteCheckpointer.h"

#include <spdlog/spdlog.h>

namespace store {
namespace {

// Pages the thread may leave to the writer; it copies again while more are left, a few times
// at most (a reader that holds an old snapshot keeps pages from being copied).
constexpr int kTailPages = 1000;
constexpr int kPasses = 4;

} // namespace

SqliteCheckpointer::SqliteCheckpointer(const std::string& path, SqliteConnection& writer, int pages)
    : own_(path), writer_(writer), pages_(pages) {
    own_.Execute("PRAGMA synchronous=NORMAL;");
    writer_.OnCommit([this](int logPages) {
        {
            std::lock_guard lock(mutex_);
            logPages_ = logPages;
        }
        if (logPages >= pages_) wake_.notify_one();
    });
    thread_ = std::thread([this] { Run(); });
}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    writer_.OnCommit([](int) {});
}

void SqliteCheckpointer::BeforeWrite() {
    {
        std::lock_guard lock(mutex_);
        if (!tailDue_) return;
    }
    try {
        writer_.Checkpoint();
    } catch (const Error& error) {
        spdlog::error("checkpoint: {}", error.what());
    }
    std::lock_guard lock(mutex_);
    tailDue_ = false;
    logPages_ = 0; // until the next commit says how long the log is now
}

void SqliteCheckpointer::Run() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || (logPages_ >= pages_ && !tailDue_); });
            if (stopping_) return;
        }
        try {
            for (int pass = 0; pass < kPasses; ++pass) {
                const auto [log, copied] = own_.Checkpoint();
                if (log - copied <= kTailPages) break;
            }
        } catch (const Error& error) {
            spdlog::error("checkpoint: {}", error.what());
        }
        std::lock_guard lock(mutex_);
        tailDue_ = true;
    }
}

} // namespace store
