#include "engine/platform/atomic_file.h"

#include "engine/core/bounded_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace bs {

namespace fs = std::filesystem;

namespace {

// Temporary names are "TARGET.tmp-PID-N": the process id tells a killed run's leftovers from
// a file another running program is writing right now, and N tells this process's own apart.
constexpr const char* kTempMark = ".tmp-";

std::string TempNameFor(const std::string& path, unsigned n) {
    return path + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(n);
}

// The process id in a temporary name, or 0 when the name is none.
long PidOfTempName(const std::string& fileName) {
    const size_t mark = fileName.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) return 0;
    const char* p = fileName.c_str() + mark + std::strlen(kTempMark);
    char* end = nullptr;
    const long pid = std::strtol(p, &end, 10);
    if (end == p || pid <= 0 || *end != '-') return 0;
    const char* n = end + 1;
    if (!*n) return 0;
    for (; *n; ++n)
        if (*n < '0' || *n > '9') return 0;
    return pid;
}

bool IsRunning(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

bool WriteAll(int fd, std::string_view contents) {
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// The rename itself is durable only once the folder's entry is on disk too.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error) {
    return WriteFileAtomically(path, std::vector<std::string_view>{contents}, error);
}

bool WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& pieces, std::string& error,
                         Durability durability) {
    // The process', not the run's: writers' threads of two runs may write beside each other, and
    // a name must never repeat while the process lives.
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string tmp;
    int fd = -1;
    // O_EXCL: never reuse or truncate a file that is there already (another writer's, or a link
    // someone put in its place); O_NOFOLLOW: never write through a symbolic link.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = TempNameFor(path, counter.fetch_add(1));
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "can't create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    for (std::string_view piece : pieces)
        if (!WriteAll(fd, piece)) {
            error = "can't write " + tmp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
    if (durability == Durability::Synced && ::fsync(fd) != 0) {
        error = "can't flush " + tmp + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = "can't flush " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "can't replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (durability == Durability::Synced) SyncFolder(target.parent_path());
    return true;
}

bool IsTempFileName(const std::string& fileName) { return PidOfTempName(fileName) != 0; }

int RemoveStaleTempFiles(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long pid = PidOfTempName(name);
        // A name of this process's id is a leftover of an earlier run that had the same id:
        // this one cleans up before it writes anything.
        if (pid == 0 || (pid != ::getpid() && IsRunning(pid))) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
    return static_cast<bool>(ReadBoundedFile(path, kWholeFileCap, contents));
}

std::string MoveAside(const std::string& path) {
    std::string aside = path + ".corrupt";
    std::error_code ec;
    for (int i = 2; fs::exists(aside, ec) && i < 1000; ++i) aside = path + ".corrupt-" + std::to_string(i);
    fs::rename(path, aside, ec);
    return ec ? std::string() : aside;
}

}  // namespace bs
