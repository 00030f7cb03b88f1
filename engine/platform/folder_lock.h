// An exclusive lock on a folder between programs, for a read-change-write of a file in it that
// must not interleave with another program's (two games on one data folder). The folder itself
// is locked, so there is no lock file to leave behind or to find replaced by something else.
// Where the file system can't lock (some network mounts), the lock is not held and the caller
// goes on without it: a rare lost change is better than none written.
#pragma once

#include <string>

namespace bs {

class FolderLock {
public:
    // Waits until the lock is had (or known not to be had).
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace bs
