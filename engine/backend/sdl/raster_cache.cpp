#include "engine/backend/sdl/raster_cache.h"

#include <lz4.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/backend/sdl/pixel_formats.h"
#include "engine/core/asset.h"
#include "engine/core/bounded_file.h"
#include "engine/platform/atomic_file.h"

namespace bs {

namespace fs = std::filesystem;

namespace {

// Magic, width, height, flags, the entry's key (an entry copied or renamed to another name is
// not taken for that name's picture), the payload's length, reserved; then the payload: the
// rows without padding, packed as one LZ4 block or as they are.
constexpr char kMagic[4] = {'B', 'S', 'R', '3'};
constexpr size_t kHeader = 32;
constexpr uint32_t kFlagPacked = 1;
constexpr uint32_t kOpacityShift = 1, kOpacityMask = 3;
// The version before: magic, width, height, reserved, key, then the raw rows.
constexpr char kRawMagic[4] = {'B', 'S', 'R', '2'};
constexpr size_t kRawHeader = 24;
constexpr char kOldMagic[4] = {'B', 'S', 'R', '1'};
constexpr const char* kSuffix = ".raster";
// Where earlier versions wrote their temporary files ("ENTRY.raster.tmpPID-THREAD").
constexpr const char* kOldTempMark = ".raster.tmp";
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

void PutU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t GetU32(const unsigned char* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{p[i]} << (8 * i);
    return v;
}
void PutU64(unsigned char* p, uint64_t v) {
    PutU32(p, static_cast<uint32_t>(v));
    PutU32(p + 4, static_cast<uint32_t>(v >> 32));
}
uint64_t GetU64(const unsigned char* p) { return GetU32(p) | uint64_t{GetU32(p + 4)} << 32; }

// The key of a picture at a raster size; false when the picture can't be looked at.
bool KeyOf(const std::string& path, int longSide, uint64_t& key) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    uint64_t h = 1469598103934665603ull;
    h = Fnv(h, path.data(), path.size() + 1);
    const int64_t facts[] = {static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
                             static_cast<int64_t>(st.st_mtim.tv_nsec), longSide};
    key = Fnv(h, facts, sizeof facts);
    return true;
}

// Whether a raster of w x h is what the picture makes at `longSide`: its long side fits the
// square, and its shape is the picture's own (within a pixel of rounding).
bool FitsRequest(const std::string& path, int longSide, uint32_t w, uint32_t h) {
    float sw = 0, sh = 0;
    if (!ReadSvgSize(path, sw, sh)) return std::max(w, h) + 1 >= static_cast<uint32_t>(longSide) && std::max(w, h) <= static_cast<uint32_t>(longSide) + 1;
    const float scale = std::min(static_cast<float>(longSide) / sw, static_cast<float>(longSide) / sh);
    const long ew = static_cast<long>(std::ceil(sw * scale)), eh = static_cast<long>(std::ceil(sh * scale));
    return std::labs(static_cast<long>(w) - ew) <= 1 && std::labs(static_cast<long>(h) - eh) <= 1;
}

bool ReadFully(int fd, void* to, size_t bytes) {
    auto* p = static_cast<unsigned char*>(to);
    while (bytes > 0) {
        const ssize_t n = ::read(fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

bool IsOldTempName(const std::string& name) {
    const size_t at = name.find(kOldTempMark);
    return at != std::string::npos && at + std::strlen(kOldTempMark) < name.size() &&
           std::isdigit(static_cast<unsigned char>(name[at + std::strlen(kOldTempMark)]));
}

// A temporary file another writer (of this run or another) is writing now.
bool IsLiveTemp(const std::string& name) {
    if (!IsTempFileName(name)) return false;
    const long pid = std::strtol(name.c_str() + name.rfind(".tmp-") + 5, nullptr, 10);
    return pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// What a header says of its entry; `valid` is false when it is no raster of a known version.
struct Header {
    bool valid = false;
    bool packed = false;
    size_t length = 0;  // of the header itself
    uint32_t w = 0, h = 0;
    uint64_t key = 0;
    uint64_t payload = 0;
    RasterCache::Opacity opacity = RasterCache::Opacity::Unknown;
};

// Reads the header at the start of `fd`: the current version's, or the raw one before it.
Header ReadHeader(int fd) {
    unsigned char b[kHeader] = {};
    Header h;
    if (!ReadFully(fd, b, kRawHeader)) return h;
    const bool raw = std::memcmp(b, kRawMagic, 4) == 0;
    if (!raw && (std::memcmp(b, kMagic, 4) != 0 || !ReadFully(fd, b + kRawHeader, kHeader - kRawHeader))) return h;
    h.valid = true;
    h.length = raw ? kRawHeader : kHeader;
    h.w = GetU32(b + 4);
    h.h = GetU32(b + 8);
    h.key = GetU64(b + 16);
    const uint32_t flags = raw ? 0 : GetU32(b + 12);
    h.packed = (flags & kFlagPacked) != 0;
    const uint32_t opacity = (flags >> kOpacityShift) & kOpacityMask;
    h.opacity = opacity <= 2 ? static_cast<RasterCache::Opacity>(opacity) : RasterCache::Opacity::Unknown;
    h.payload = raw ? uint64_t{h.w} * h.h * 4 : GetU32(b + 24);
    return h;
}

// Fills `s` from the payload that follows the header: the rows as they are, or a block that
// must unpack to exactly the raster's bytes.
bool ReadPayload(int fd, const Header& h, SDL_Surface* s) {
    const size_t row = size_t{h.w} * 4, raw = row * h.h;
    auto* pixels = static_cast<unsigned char*>(s->pixels);
    if (!h.packed) {
        for (uint32_t y = 0; y < h.h; ++y)
            if (!ReadFully(fd, pixels + size_t{y} * static_cast<size_t>(s->pitch), row)) return false;
        return true;
    }
    std::unique_ptr<char[]> packed(new (std::nothrow) char[h.payload]);
    if (!packed || !ReadFully(fd, packed.get(), h.payload)) return false;
    const bool contiguous = static_cast<size_t>(s->pitch) == row;
    std::unique_ptr<char[]> unpacked(contiguous ? nullptr : new (std::nothrow) char[raw]);
    char* to = contiguous ? reinterpret_cast<char*>(pixels) : unpacked.get();
    if (!to || LZ4_decompress_safe(packed.get(), to, static_cast<int>(h.payload), static_cast<int>(raw)) != static_cast<int>(raw)) return false;
    if (!contiguous)
        for (uint32_t y = 0; y < h.h; ++y) std::memcpy(pixels + size_t{y} * static_cast<size_t>(s->pitch), to + size_t{y} * row, row);
    return true;
}

// Why an entry with header `h` is not the raster of `path` at `longSide` that this file of
// `bytes` should hold; "" when it is.
std::string ProblemWith(const Header& h, uint64_t key, uint64_t bytes, const std::string& path, int longSide) {
    if (h.key != key) return "it holds another picture's raster";
    if (h.w == 0 || h.h == 0 || h.w > kMaxSide || h.h > kMaxSide || !FitsRequest(path, longSide, h.w, h.h))
        return "it holds a " + std::to_string(h.w) + "x" + std::to_string(h.h) + " raster, not " + path + " at " + std::to_string(longSide);
    const uint64_t raw = uint64_t{h.w} * h.h * 4;
    const bool payloadFits = h.packed ? h.payload <= static_cast<uint64_t>(LZ4_compressBound(static_cast<int>(raw))) : h.payload == raw;
    if (!payloadFits || bytes != h.length + h.payload) return "it is " + std::to_string(bytes) + " bytes long, not the raster's size";
    return "";
}

}  // namespace

RasterCache::RasterCache(std::string folder, uint64_t maxBytes, Packing packing)
    : folder_(std::move(folder)), maxBytes_(maxBytes), packing_(packing) {}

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

void RasterCache::StoreLater(const std::string& path, int longSide, SDL_Surface* surface, Opacity opacity) {
    if (!surface) return;
    if (!Enabled()) {
        SDL_FreeSurface(surface);
        return;
    }
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (!writer_.joinable()) {
        HoldWorkerPixelFormats();  // the writer frees the pictures it wrote
        try {
            writer_ = std::thread([this] { WriteQueued(); });
        } catch (const std::system_error&) {  // no thread to be had: written here and now
            Store(path, longSide, surface, opacity);
            SDL_FreeSurface(surface);
            return;
        }
    }
    queue_.push_back({path, longSide, surface, opacity});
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
        lock.unlock();
        Store(p.path, p.longSide, p.surface, p.opacity);
        SDL_FreeSurface(p.surface);
        lock.lock();
        writing_ = false;
        if (queue_.empty()) written_.notify_all();
    }
}

std::string RasterCache::EntryPath(const std::string& path, int longSide) const {
    uint64_t key = 0;
    if (folder_.empty() || !KeyOf(path, longSide, key)) return "";
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
    return folder_ + "/" + name + kSuffix;
}

void RasterCache::Problem(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    problems_.push_back(std::move(text));
}

std::vector<std::string> RasterCache::TakeProblems() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(problems_, {});
}

SDL_Surface* RasterCache::Load(const std::string& path, int longSide, Opacity* opacity) {
    uint64_t key = 0;
    const std::string entry = EntryPath(path, longSide);
    if (entry.empty() || !KeyOf(path, longSide, key)) return nullptr;
    // The entry is the cache's own: never read through a link, never blocked by a FIFO.
    FileRead why;
    uint64_t bytes = 0;
    const int fd = OpenRegularFile(entry, 0, why, Links::Refuse, &bytes);
    std::string problem = fd < 0 && !why.Missing() ? why.problem : "";
    SDL_Surface* s = nullptr;
    bool damaged = fd >= 0;
    const Header h = fd >= 0 ? ReadHeader(fd) : Header{};
    if (h.valid) {
        problem = ProblemWith(h, key, bytes, path, longSide);
        if (problem.empty()) s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.w), static_cast<int>(h.h), 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) damaged = !ReadPayload(fd, h, s);
    } else if (fd >= 0) {
        // Read back far enough to tell: the oldest version's entries simply go.
        unsigned char magic[4] = {};
        if (::pread(fd, magic, 4, 0) != 4 || std::memcmp(magic, kOldMagic, 4) != 0) problem = "it is no raster";
    }
    // Used now: the trim keeps it over entries not shown for longer. Set on the open file, so
    // a link put in its place meanwhile changes nothing outside the folder.
    if (s && !damaged) ::futimens(fd, nullptr);
    if (fd >= 0) ::close(fd);
    if (!damaged && s) {
        if (opacity) *opacity = h.opacity;
        return s;
    }
    if (s) SDL_FreeSurface(s);
    if (fd >= 0 || !problem.empty()) {
        // The entry itself goes (a link, not its target).
        std::error_code ec;
        fs::remove(entry, ec);
    }
    if (!problem.empty()) Problem(entry + ": " + problem + "; it was dropped and the picture is rasterised again");
    return nullptr;
}

void RasterCache::Store(const std::string& path, int longSide, const SDL_Surface* s, Opacity opacity) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w <= 0 || s->h <= 0) return;
    uint64_t key = 0;
    const std::string entry = EntryPath(path, longSide);
    if (entry.empty() || !KeyOf(path, longSide, key)) return;
    const size_t row = static_cast<size_t>(s->w) * 4, raw = row * static_cast<size_t>(s->h);
    // Packed before the budget is asked for room: the room is what the packed entry takes.
    std::unique_ptr<char[]> packed;
    int packedBytes = 0;
    const bool lz4 = packing_ == Packing::Lz4 && static_cast<size_t>(s->pitch) == row && raw <= static_cast<size_t>(LZ4_MAX_INPUT_SIZE);
    if (lz4) {
        const int bound = LZ4_compressBound(static_cast<int>(raw));
        packed.reset(new (std::nothrow) char[static_cast<size_t>(bound)]);
        if (packed) packedBytes = LZ4_compress_default(static_cast<const char*>(s->pixels), packed.get(), static_cast<int>(raw), bound);
    }
    const bool usePacked = packedBytes > 0 && static_cast<size_t>(packedBytes) < raw;
    const size_t header = packing_ == Packing::Raw ? kRawHeader : kHeader;
    const uint64_t bytes = header + (usePacked ? static_cast<uint64_t>(packedBytes) : raw);
    if (bytes > maxBytes_) return;
    {
        // Room first: the folder is never over its budget, not even while the entry is written.
        std::lock_guard<std::mutex> lock(mutex_);
        std::error_code ec;
        fs::create_directories(folder_, ec);
        TrimLocked(bytes);
        bytes_ += bytes;
        ++counts_.stores;
    }
    unsigned char head[kHeader] = {};
    std::memcpy(head, packing_ == Packing::Raw ? kRawMagic : kMagic, 4);
    PutU32(head + 4, static_cast<uint32_t>(s->w));
    PutU32(head + 8, static_cast<uint32_t>(s->h));
    if (packing_ != Packing::Raw) {
        PutU32(head + 12, (usePacked ? kFlagPacked : 0) | static_cast<uint32_t>(opacity) << kOpacityShift);
        PutU32(head + 24, static_cast<uint32_t>(bytes - header));
    }
    PutU64(head + 16, key);
    std::vector<std::string_view> pieces;
    pieces.emplace_back(reinterpret_cast<const char*>(head), header);
    if (usePacked) {
        pieces.emplace_back(packed.get(), static_cast<size_t>(packedBytes));
    } else {
        pieces.reserve(static_cast<size_t>(s->h) + 1);
        for (int y = 0; y < s->h; ++y)
            pieces.emplace_back(static_cast<const char*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch), row);
    }
    // Written beside the entry and renamed over it: a reader never sees half a picture, and two
    // runs storing the same picture at once each write their own file.
    std::string error;
    if (!WriteFileAtomically(entry, pieces, error, Durability::Cache)) {
        std::lock_guard<std::mutex> lock(mutex_);
        bytes_ -= std::min(bytes_, bytes);
    }
}

uint64_t RasterCache::BytesOnDisk() {
    std::lock_guard<std::mutex> lock(mutex_);
    TrimLocked(0);
    return bytes_;
}

RasterCache::Counts RasterCache::Counted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

void RasterCache::TrimLocked(uint64_t incoming) {
    if (!cleaned_) {
        // Left by runs killed while writing; earlier versions named theirs differently.
        RemoveStaleTempFiles(folder_);
        std::error_code ec;
        for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
            if (IsOldTempName(it->path().filename().string())) {
                std::error_code removeError;
                fs::remove(it->path(), removeError);
            }
        cleaned_ = true;
    }
    struct Entry {
        fs::path path;
        struct timespec used;
        uint64_t bytes;
    };
    std::vector<Entry> removable;
    // Everything in the folder counts, whatever it is; only what other writers are writing now
    // stays. Looked at with lstat: a link is a small file of the folder, its target is not.
    bytes_ = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        const uint64_t n = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
        bytes_ += n;
        if (!IsLiveTemp(it->path().filename().string())) removable.push_back({it->path(), st.st_mtim, n});
    }
    if (bytes_ + incoming <= maxBytes_) return;
    std::sort(removable.begin(), removable.end(), [](const Entry& a, const Entry& b) {
        return a.used.tv_sec != b.used.tv_sec ? a.used.tv_sec < b.used.tv_sec : a.used.tv_nsec < b.used.tv_nsec;
    });
    // Down to three quarters, so that the next stores do not trim again at once.
    for (const Entry& e : removable) {
        if (bytes_ + incoming <= maxBytes_ / 4 * 3) break;
        std::error_code removeError;
        if (fs::remove(e.path, removeError)) {
            bytes_ -= std::min(bytes_, e.bytes);
            ++counts_.evictions;
        }
    }
}

bool EveryPixelOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
        uint32_t all = 0xff000000u;
        for (int x = 0; x < s->w; ++x) all &= row[x];
        if ((all & 0xff000000u) != 0xff000000u) return false;
    }
    return true;
}

}  // namespace bs
