// The key-value store: every value cached in memory, writes queued until Flush() saves
// them in one SQLite transaction. Files and memory use the same class; memory is simply
// an SQLite database opened on ":memory:".
#include "engine/store/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/store/MoveAside.h"
#include "engine/store/StoreDatabase.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>
#include <utility>

namespace engine {
namespace {

using store::PendingChanges;
using store::StoreDatabase;
using store::StoredValue;
using store::StoredValues;

// After a failed save the next attempts wait this long, doubling up to the longest, so a
// locked or full disk costs a frame nothing: a failing commit is tried a few times a minute.
constexpr std::chrono::milliseconds kFirstRetryDelay{250};
constexpr std::chrono::milliseconds kLongestRetryDelay{8000};

class SqliteStore final : public KeyValueStore {
public:
    // `database` is empty for a file that could only be read (a full disk): the store then
    // opens the file for writing at its next save, once that works.
    SqliteStore(std::string name, std::optional<StoreDatabase> database, StoredValues values)
        : name_(std::move(name)), database_(std::move(database)), values_(std::move(values)) {}

    ~SqliteStore() override {
        Save();
        if (HasPendingWrites()) log::Error("store {}: {} unsaved changes are lost at close", name_, PendingCount());
    }

    bool HasKey(std::string_view key) const override { return values_.contains(key); }

    std::string GetString(std::string_view key, std::string_view fallback) const override {
        const auto* text = Find<std::string>(key);
        return std::string(text != nullptr ? *text : fallback);
    }

    int GetInt(std::string_view key, int fallback) const override {
        const int* number = Find<int>(key);
        return number != nullptr ? *number : fallback;
    }

    void SetString(std::string_view key, std::string_view value) override {
        if (!AcceptsKey(key)) return;
        if (value.size() > kStoreMaxValueBytes) {
            log::Warn("store {}: refused a text of {} bytes for key '{}' (the limit is {})", name_, value.size(), key,
                      kStoreMaxValueBytes);
            return;
        }
        Write(key, std::string(value));
    }

    void SetInt(std::string_view key, int value) override {
        if (AcceptsKey(key)) Write(key, value);
    }

    void DeleteKey(std::string_view key) override {
        const auto found = values_.find(key);
        if (found == values_.end()) return;
        values_.erase(found);
        pending_.writes.insert_or_assign(std::string(key), std::nullopt);
    }

    void DeleteAll() override {
        if (values_.empty()) return;
        values_.clear();
        pending_ = {};
        pending_.deleteAll = true;
    }

    void Flush() override {
        if (pending_.Empty() || Clock::now() < nextAttempt_) return;
        Save();
    }

    bool HasPendingWrites() const override { return !pending_.Empty(); }
    bool SavingFails() const override { return failing_; }

private:
    using Clock = std::chrono::steady_clock;

    // One attempt at saving everything pending, whatever the back-off says.
    void Save() {
        if (pending_.Empty()) return;
        std::optional<std::string> failure;
        if (!database_) {
            store::OpenOutcome reopened = store::OpenStoreDatabase(name_);
            if (reopened.database) database_ = std::move(reopened.database);
            else failure = "the file cannot be written: " + reopened.failure;
        }
        if (database_) failure = store::Commit(*database_, pending_);
        if (failure) return Failed(*failure);
        if (failing_) log::Info("store {}: pending changes saved after earlier failures", name_);
        failing_ = false;
        retryDelay_ = kFirstRetryDelay;
        nextAttempt_ = {};
        pending_ = {};
    }

    // Logged once per run of failures; the changes stay pending and are retried later.
    void Failed(const std::string& why) {
        if (!failing_) {
            log::Error("store {}: saving {} changes failed ({}); they stay pending and are retried", name_,
                       PendingCount(), why);
        }
        failing_ = true;
        nextAttempt_ = Clock::now() + retryDelay_;
        retryDelay_ = std::min(retryDelay_ * 2, kLongestRetryDelay);
    }

    template <typename T>
    const T* Find(std::string_view key) const {
        const auto found = values_.find(key);
        return found != values_.end() ? std::get_if<T>(&found->second) : nullptr;
    }

    bool AcceptsKey(std::string_view key) const {
        if (key.size() <= kStoreMaxKeyBytes) return true;
        log::Warn("store {}: refused a key of {} bytes (the limit is {})", name_, key.size(), kStoreMaxKeyBytes);
        return false;
    }

    // The cache always equals the saved values with the pending changes applied, so a
    // write that leaves the cache as it is would change nothing and is not queued.
    void Write(std::string_view key, StoredValue value) {
        const auto found = values_.find(key);
        if (found != values_.end() && found->second == value) return;
        pending_.writes.insert_or_assign(std::string(key), value);
        values_.insert_or_assign(std::string(key), std::move(value));
    }

    std::size_t PendingCount() const { return pending_.writes.size() + (pending_.deleteAll ? 1 : 0); }

    std::string name_; // the file (or a name for log lines)
    std::optional<StoreDatabase> database_;
    StoredValues values_; // what reads see
    PendingChanges pending_;
    bool failing_ = false;
    Clock::time_point nextAttempt_{};
    std::chrono::milliseconds retryDelay_ = kFirstRetryDelay;
};

std::unique_ptr<KeyValueStore> OpenInMemory(std::string name) {
    store::OpenOutcome outcome = store::OpenStoreDatabase(":memory:");
    // An in-memory database only fails to open when memory runs out.
    if (!outcome.database) throw std::bad_alloc();
    return std::make_unique<SqliteStore>(std::move(name), std::move(*outcome.database), StoredValues{});
}

std::unique_ptr<KeyValueStore> InMemoryInstead(const std::filesystem::path& file, std::string_view reason) {
    log::Error("store {}: cannot be used ({}); values are kept in memory for this run only", file.string(), reason);
    return OpenInMemory(file.string());
}

} // namespace

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& file) {
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) return InMemoryInstead(file, "cannot create its folder: " + error.message());
    }
    store::OpenOutcome outcome = store::OpenStoreDatabase(file.string());
    if (!outcome.database && outcome.notAStore) {
        std::string failure;
        const auto aside = store::MoveAside(file, failure);
        if (!aside) return InMemoryInstead(file, "unreadable (" + outcome.failure + ") and " + failure);
        log::Warn("store {}: unreadable ({}); moved it aside to {} and started a fresh store", file.string(),
                  outcome.failure, aside->string());
        outcome = store::OpenStoreDatabase(file.string());
    }
    if (!outcome.database) {
        // A file that is fine but cannot be written now (a full disk) is still played with:
        // its values are read, and saving starts once the file can be written again.
        std::string readFailure;
        if (std::optional<StoredValues> values = store::ReadStoreValues(file.string(), readFailure)) {
            log::Error("store {}: cannot be written ({}); its values are read and saving is retried", file.string(),
                       outcome.failure);
            return std::make_unique<SqliteStore>(file.string(), std::nullopt, std::move(*values));
        }
        return InMemoryInstead(file, outcome.failure);
    }
    return std::make_unique<SqliteStore>(file.string(), std::move(outcome.database), std::move(outcome.values));
}

std::unique_ptr<KeyValueStore> OpenMemoryStore() { return OpenInMemory("(memory)"); }

} // namespace engine
