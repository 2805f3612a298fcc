#pragma once
// Persistent key-value store: texts and integers by key.
//
// Writes between two Flush() calls are committed together, as one transaction, so a value
// and its companion key always change together. The game loop flushes at the end of every
// frame that wrote something; callers may flush earlier.
//
// Reads are served from memory (the whole store is loaded at open), so reading the same
// key every frame is cheap. A write is visible to reads at once, before it is flushed.
// Not thread-safe: the store belongs to the main thread.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Bounds on what a store accepts. A longer key or text is refused with one log line and the
// store is left unchanged; a saved value that breaks them is skipped when loading.
inline constexpr std::size_t kStoreMaxKeyBytes = 256;
inline constexpr std::size_t kStoreMaxValueBytes = 1024 * 1024;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    // Absent keys, and keys holding the other type, give the fallback.
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Commits every write since the last flush as one unit. Cheap when nothing changed.
    // If the commit fails, the writes stay pending; flushes in the next moments do nothing
    // and a later one retries (closing the store always tries once more).
    virtual void Flush() = 0;
    virtual bool HasPendingWrites() const = 0;
    // True from a failed save until a save succeeds again (a locked or full disk). Failed
    // saves are retried with growing pauses, so a frame never waits on the disk.
    virtual bool SavingFails() const = 0;
};

// A store kept in an SQLite file (created when missing, with its parent folders). A file
// that is not a readable store is moved aside next to itself as "<file>.corrupt-<n>" (never
// deleted), logged in one line, and a fresh store is started in its place. If the file
// cannot be used at all (no permission, a file where its folder should be), the store logs
// why and keeps its values in memory for this run. A file that can be read but not written
// (a full disk) gives its values, and saving starts once it can be written. Destroying the
// store flushes it.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& file);

// A store that lives in memory only (headless runs without a data folder, tests).
std::unique_ptr<KeyValueStore> OpenMemoryStore();

} // namespace engine
