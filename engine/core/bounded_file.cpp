#include "engine/core/bounded_file.h"

#include <cerrno>
#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bs {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

FileRead Refused(std::string problem) {
    FileRead r;
    r.result = FileRead::Result::Refused;
    r.problem = std::move(problem);
    return r;
}

std::string TooLong(uint64_t bytes, size_t maxBytes) {
    return "it is " + std::to_string(bytes) + " bytes long, more than the " + std::to_string(maxBytes) + " allowed";
}

// Reads until the end or until `limit` bytes; false on a read error.
bool ReadUpTo(int fd, size_t limit, std::string& out) {
    out.clear();
    char buffer[65536];
    while (out.size() < limit) {
        const size_t want = std::min(sizeof buffer, limit - out.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

int OpenRegularFile(const std::string& path, size_t maxBytes, FileRead& why, Links links, uint64_t* fileBytes) {
    why = FileRead{};
    // O_NONBLOCK: opening a FIFO for reading otherwise waits for a writer that never comes.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const int e = errno;
        // A name too long for the file system names no file either.
        struct stat link {};
        if (e == ENOENT && links == Links::Follow && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            // Not simply missing: someone put a link here, and it leads nowhere.
            why = Refused("it is a link to nothing");
        } else if (e == ENOENT || e == ENOTDIR || e == ENAMETOOLONG) {
            why.result = FileRead::Result::Missing;
            why.problem = "it is missing";
        } else if (e == ELOOP && links == Links::Refuse) {
            why = Refused("it is a symbolic link, not a plain file");
        } else {
            why = Refused(std::string("it can't be opened: ") + std::strerror(e));
        }
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = Refused(std::string("it can't be looked at: ") + std::strerror(errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        why = Refused(std::string("it is ") + KindOf(st.st_mode) + ", not a plain file");
        ::close(fd);
        return -1;
    }
    if (maxBytes > 0 && static_cast<uint64_t>(st.st_size) > maxBytes) {
        why = Refused(TooLong(static_cast<uint64_t>(st.st_size), maxBytes));
        ::close(fd);
        return -1;
    }
    // A regular file never blocks a read; the flag goes so that readers built on stdio or SDL
    // see the descriptor they expect.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (fileBytes) *fileBytes = static_cast<uint64_t>(st.st_size);
    why.result = FileRead::Result::Read;
    return fd;
}

FileRead ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& out, Links links) {
    out.clear();
    FileRead r;
    const int fd = OpenRegularFile(path, maxBytes, r, links);
    if (fd < 0) return r;
    // One byte past the cap tells a file that grew since fstat (or reports no size, as some
    // special file systems do) from one that fits.
    const bool ok = ReadUpTo(fd, maxBytes + 1, out);
    const int e = errno;
    ::close(fd);
    if (!ok) {
        out.clear();
        return Refused(std::string("it can't be read: ") + std::strerror(e));
    }
    if (out.size() > maxBytes) {
        out.clear();
        return Refused("it is more than the " + std::to_string(maxBytes) + " bytes allowed");
    }
    return r;
}

FileRead ReadFileHead(const std::string& path, size_t maxBytes, std::string& out, uint64_t& fileBytes, Links links) {
    out.clear();
    fileBytes = 0;
    FileRead r;
    const int fd = OpenRegularFile(path, 0, r, links, &fileBytes);
    if (fd < 0) return r;
    const bool ok = ReadUpTo(fd, maxBytes, out);
    const int e = errno;
    ::close(fd);
    if (!ok) return Refused(std::string("it can't be read: ") + std::strerror(e));
    return r;
}

}  // namespace bs
