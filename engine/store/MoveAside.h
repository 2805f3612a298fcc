#pragma once
// Moving an unreadable store file out of the way without destroying anything (private to
// engine/store).
#include <filesystem>
#include <optional>
#include <string>

namespace engine::store {

// Renames `file` and its "-wal" and "-shm" companions, when present, to
// "<file>.corrupt-<n>" (and "<file>.corrupt-<n>-wal", "-shm", so SQLite still opens them
// as a pair) with the smallest n for which none of the three names is taken. Returns the
// new name of `file`, or nothing with the reason in `failure`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& failure);

} // namespace engine::store
