// Pictures rasterised before, kept on disk between runs: rasterising a full-screen backdrop
// from its SVG takes tens of milliseconds, reading its pixels back takes about one. An entry is
// named by a key of the picture's path, its file's size and modification time and the raster
// size, so an edited picture is rasterised afresh; the entry holds the key too, and its size
// must be the one the picture makes at that raster size, or it is dropped and rasterised again.
// Everything in the folder counts against a byte budget, which holds at every moment: before a
// store, the entries used least recently go until the new one fits (with other games on the
// same folder, it is passed by at most the entry each of them is writing). Entries are written
// by the game's atomic writer; a link in the folder is never followed, and the temporary files
// of a killed run are removed. Safe to use from several threads.
// A store can also be left to a worker of its own (StoreLater), so that a frame waiting for
// a picture does not wait for its write as well.
// Entries are LZ4 blocks (a picture that doesn't shrink is kept as it is): backdrops and
// sprites are mostly flat colour and shrink many times over, so the pictures of every screen
// fit the budget, and a block comes back about as fast as its raw pixels are read. An entry
// also says whether every pixel is opaque, so a hit needn't look at each pixel to know. Raw
// entries of the version before are still read.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bs {

class RasterCache {
public:
    // How new entries are written: packed, or raw as the version before wrote them (for a
    // benchmark's before and after).
    enum class Packing { Lz4, Raw };
    // What an entry knows of its picture's alpha.
    enum class Opacity : uint8_t { Unknown, Opaque, Translucent };
    // An empty folder turns the cache off.
    RasterCache(std::string folder, uint64_t maxBytes, Packing packing = Packing::Lz4);
    // Writes what StoreLater still holds first.
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;
    bool Enabled() const { return !folder_.empty(); }

    // The picture rasterised at `longSide`, as an ARGB8888 surface (the caller frees it), or
    // nullptr when there is none (or it can't be read: a damaged entry is removed). `opacity`
    // gets what the entry knows of the picture's alpha (Unknown for an older entry).
    SDL_Surface* Load(const std::string& path, int longSide, Opacity* opacity = nullptr);
    // Keeps an ARGB8888 surface for later runs, with what the caller knows of its alpha.
    // Failures only cost the next run the rasterising.
    void Store(const std::string& path, int longSide, const SDL_Surface* surface, Opacity opacity = Opacity::Unknown);
    // As Store, on a low-priority worker, which then frees the surface (it is the cache's from
    // this call on).
    void StoreLater(const std::string& path, int longSide, SDL_Surface* surface, Opacity opacity = Opacity::Unknown);
    // Returns once every StoreLater so far is written.
    void Flush();

    // The entry's file, "" when the picture can't be looked at (for tests).
    std::string EntryPath(const std::string& path, int longSide) const;
    uint64_t BytesOnDisk();
    // What this cache did since it was made (for benchmarks): entries written, and entries
    // removed to make room.
    struct Counts {
        uint64_t stores = 0, evictions = 0;
    };
    Counts Counted();
    // What was wrong with entries since the last call (an entry that was a FIFO, a link, of
    // another picture's size...), one line each, for the owner to log on its thread.
    std::vector<std::string> TakeProblems();

private:
    struct Pending {
        std::string path;
        int longSide;
        SDL_Surface* surface;
        Opacity opacity;
    };
    // Counts the folder and removes the least used files until `incoming` more bytes fit.
    void TrimLocked(uint64_t incoming);
    void Problem(std::string text);
    void WriteQueued();
    std::string folder_;
    uint64_t maxBytes_;
    Packing packing_;
    std::mutex mutex_;
    Counts counts_;
    bool cleaned_ = false;  // the stale temporary files are gone
    uint64_t bytes_ = 0;
    std::vector<std::string> problems_;
    // The writer's queue; `writing_` while it writes one it took off the queue.
    std::mutex queueMutex_;
    std::condition_variable queued_, written_;
    std::deque<Pending> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

// Whether no pixel of an ARGB8888 surface lets anything through: such a picture is copied
// rather than blended, and an entry records it so a hit need not look again. Pictures with a
// transparent corner, as most sprites have, are told at their first row.
bool EveryPixelOpaque(const SDL_Surface* s);

}  // namespace bs
