/*
 * Keeps rasterised pictures on disk as raw ARGB pixels, so that a later run can read one back
 * instead of making it again. StoreLater queues a surface for the one writer thread, which passes
 * it to Store; Load reads an entry on the caller's own thread. EntryPath derives an entry's name
 * from the source file's path, size and modification time and the wanted long side, so a changed
 * source misses. queueMutex_ guards the queue and the writer's state, mutex_ the byte count that
 * TrimLocked works with.
 */
#include "engine/backend/sdl/raster_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace bs {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'B', 'S', 'R', '1'};
constexpr size_t kHeader = 16;  // magic, width, height, reserved
constexpr const char* kSuffix = ".raster";
// Load turns down longer sides, so a damaged header cannot ask for a huge surface.
constexpr int kMaxSide = 8192;

// Folds n bytes into the running hash h, so calls chain: the result of one is the start of the
// next.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Lowest byte first, whatever the machine's own order: 300 is stored as 2C 01 00 00 in hex.
void PutU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t GetU32(const unsigned char* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{p[i]} << (8 * i);
    return v;
}

}  // namespace

RasterCache::RasterCache(std::string folder, uint64_t maxBytes) : folder_(std::move(folder)), maxBytes_(maxBytes) {}

RasterCache::~RasterCache() {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Set under the lock, so the writer cannot miss it between testing its condition and going
        // to sleep. The join then lasts until the queue is written out, as WriteQueued returns
        // only once it is empty.
        stopping_ = true;
    }
    queued_.notify_all();
    if (writer_.joinable()) writer_.join();
    for (Pending& p : queue_) SDL_FreeSurface(p.surface);  // none unless the writer could not start
}

// Takes over the surface in every case: it is freed here when the cache is off or after a direct
// write, otherwise by the writer once stored.
void RasterCache::StoreLater(const std::string& path, int longSide, SDL_Surface* surface) {
    if (!surface) return;
    if (!Enabled()) {
        SDL_FreeSurface(surface);
        return;
    }
    std::lock_guard<std::mutex> lock(queueMutex_);
    // The thread starts at the first store, so a run that stores nothing has none. It cannot look
    // at the queue until this function releases queueMutex_.
    if (!writer_.joinable()) {
        try {
            writer_ = std::thread([this] { WriteQueued(); });
        } catch (const std::system_error&) {  // no thread to be had: written here and now
            Store(path, longSide, surface);
            SDL_FreeSurface(surface);
            return;
        }
    }
    queue_.push_back({path, longSide, surface});
    queued_.notify_one();
}

void RasterCache::Flush() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    // An empty queue is not enough: the picture being written has already left it, and writing_
    // stands for that one.
    written_.wait(lock, [&] { return queue_.empty() && !writing_; });
}

void RasterCache::WriteQueued() {
    // Behind the frames and the rasterising: a write that waits a little only delays the
    // next run's read.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
    std::unique_lock<std::mutex> lock(queueMutex_);
    for (;;) {
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, all written
        Pending p = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        // Unlocked for the disk work, so StoreLater can queue more pictures meanwhile.
        lock.unlock();
        Store(p.path, p.longSide, p.surface);
        SDL_FreeSurface(p.surface);
        lock.lock();
        writing_ = false;
        if (queue_.empty()) written_.notify_all();
    }
}

std::string RasterCache::EntryPath(const std::string& path, int longSide) const {
    if (folder_.empty()) return "";
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return "";
    uint64_t h = 1469598103934665603ull;
    // The terminating zero is hashed too, which separates the path from the numbers that follow.
    h = Fnv(h, path.data(), path.size() + 1);
    const int64_t facts[] = {static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
                             static_cast<int64_t>(st.st_mtim.tv_nsec), longSide};
    h = Fnv(h, facts, sizeof facts);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
    return folder_ + "/" + name + kSuffix;
}

SDL_Surface* RasterCache::Load(const std::string& path, int longSide) {
    const std::string entry = EntryPath(path, longSide);
    if (entry.empty()) return nullptr;
    std::FILE* f = std::fopen(entry.c_str(), "rb");
    if (!f) return nullptr;
    unsigned char header[kHeader];
    SDL_Surface* s = nullptr;
    // Stays true until a surface exists and turns true again on a short read, so a bad entry ends
    // in the removal below and can be stored afresh.
    bool damaged = true;
    if (std::fread(header, 1, kHeader, f) == kHeader && std::memcmp(header, kMagic, 4) == 0) {
        const uint32_t w = GetU32(header + 4), h = GetU32(header + 8);
        struct stat st {};
        // The file must be exactly as long as its header says: 100 by 50 pixels make 16 + 20000 =
        // 20016 bytes. A truncated file is thus found before a surface is created for it.
        const bool sized = fstat(fileno(f), &st) == 0 && static_cast<uint64_t>(st.st_size) == kHeader + uint64_t{w} * h * 4;
        if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && sized)
            s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            damaged = false;
            // The file holds rows without padding, while the surface's pitch may be wider, so rows
            // are read one at a time.
            const size_t row = size_t{w} * 4;
            for (uint32_t y = 0; y < h && !damaged; ++y)
                damaged = std::fread(static_cast<unsigned char*>(s->pixels) + size_t{y} * static_cast<size_t>(s->pitch), 1, row, f) != row;
        }
    }
    std::fclose(f);
    if (damaged) {
        if (s) SDL_FreeSurface(s);
        std::error_code ec;
        fs::remove(entry, ec);
        return nullptr;
    }
    // Used now: the trim keeps it over entries not shown for longer.
    std::error_code ec;
    fs::last_write_time(entry, fs::file_time_type::clock::now(), ec);
    return s;
}

void RasterCache::Store(const std::string& path, int longSide, const SDL_Surface* s) {
    // The file records no pixel format and Load creates an ARGB8888 surface for it, so nothing
    // else may be stored.
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w <= 0 || s->h <= 0) return;
    const std::string entry = EntryPath(path, longSide);
    if (entry.empty()) return;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Written beside the entry and renamed over it: a reader never sees half a picture, and two
    // runs storing the same picture at once each write their own file.
    const std::string temporary =
        entry + ".tmp" + std::to_string(static_cast<unsigned long long>(getpid())) + "-" +
        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return;
    unsigned char header[kHeader] = {};
    std::memcpy(header, kMagic, 4);
    PutU32(header + 4, static_cast<uint32_t>(s->w));
    PutU32(header + 8, static_cast<uint32_t>(s->h));
    bool ok = std::fwrite(header, 1, kHeader, f) == kHeader;
    const size_t row = static_cast<size_t>(s->w) * 4;
    for (int y = 0; y < s->h && ok; ++y)
        ok = std::fwrite(static_cast<const unsigned char*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch), 1, row, f) == row;
    // fclose stands first in the condition so that it runs even after a failed write. Its result
    // matters too, as buffered data may only fail to reach the disk here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        fs::remove(temporary, ec);
        return;
    }
    fs::rename(temporary, entry, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing is added while counted_ is false: TrimLocked then lists the folder, which already
    // contains this entry.
    if (counted_) bytes_ += kHeader + row * static_cast<size_t>(s->h);
    TrimLocked();
}

uint64_t RasterCache::BytesOnDisk() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Forces a fresh listing, so files stored or removed by other runs are taken into account. The
    // trim may delete entries before the total is returned.
    counted_ = false;
    TrimLocked();
    return bytes_;
}

// The caller must hold mutex_. Once the folder has been counted, a total within the limit costs
// one comparison and no listing.
void RasterCache::TrimLocked() {
    struct Entry {
        fs::path path;
        fs::file_time_type used;
        uint64_t bytes;
    };
    std::vector<Entry> entries;
    auto list = [&] {
        entries.clear();
        bytes_ = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder_, ec)) {
            // Store's temporaries have .tmp and more after the suffix, so they are neither counted
            // nor deleted here.
            if (e.path().extension() != kSuffix) continue;
            std::error_code fe;
            const uint64_t n = e.file_size(fe);
            if (fe) continue;
            entries.push_back({e.path(), e.last_write_time(fe), n});
            bytes_ += n;
        }
        counted_ = true;
    };
    if (!counted_) list();
    if (bytes_ <= maxBytes_) return;
    list();  // others may have stored meanwhile
    // Least recently used first, since Load renews an entry's time at each hit.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    // Down to three quarters, so that the next stores do not trim again at once.
    for (const Entry& e : entries) {
        // With a limit of 1000 bytes, entries are deleted until at most 750 are left.
        if (bytes_ <= maxBytes_ / 4 * 3) break;
        std::error_code ec;
        // The total drops only for a file that was really removed, so a failed removal leads on to
        // the next entry.
        if (fs::remove(e.path, ec)) bytes_ -= e.bytes;
    }
}

}  // namespace bs
