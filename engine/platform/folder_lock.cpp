/*
 * Opens the folder and blocks in flock for an exclusive lock; if either call fails, Held stays
 * false.
 */
#include "engine/platform/folder_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bs {

FolderLock::FolderLock(const std::string& folder) {
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int r;
    // A signal can interrupt the wait, which then starts over.
    do r = ::flock(fd_, LOCK_EX);
    while (r != 0 && errno == EINTR);
    held_ = r == 0;
}

FolderLock::~FolderLock() {
    // Closing the descriptor lets the lock go.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace bs
