#pragma once
// An advisory lock on a data folder, held for the life of the object: a second copy of the
// game started on the same folder finds it taken, instead of the two overwriting each
// other's saves. The lock is a file "lock" in the folder; the system drops it when the
// process ends, however it ends, so a crash never leaves the folder locked.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class FolderLock {
public:
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Locks `folder` (creating it when missing). Nothing when another process holds the
    // lock, with `taken` set; nothing with `taken` false when the lock cannot be made at all
    // (a read-only folder), which the caller may play without.
    static std::unique_ptr<FolderLock> Take(const std::filesystem::path& folder, bool& taken, std::string& why);

private:
    explicit FolderLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

} // namespace engine
