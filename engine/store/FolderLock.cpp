/*
 * Holds a folder by keeping an flock on a file inside it for as long as the object has the
 * descriptor open.
 */
#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

FolderLock::~FolderLock() { ::close(descriptor_); }

std::unique_ptr<FolderLock> FolderLock::Take(const std::filesystem::path& folder, bool& taken, std::string& why) {
    taken = false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / "lock";
    // A failure to create the folder shows up here, as open then fails and gives the reason.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        why = file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        taken = errno == EWOULDBLOCK;
        // Built before close, which may change errno.
        why = file.string() + ": " + std::strerror(errno);
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(descriptor));
}

} // namespace engine
