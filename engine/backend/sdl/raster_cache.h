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
    // An empty folder turns the cache off.
    RasterCache(std::string folder, uint64_t maxBytes);
    // Writes what StoreLater still holds first.
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;
    bool Enabled() const { return !folder_.empty(); }

    // The picture rasterised at `longSide`, as an ARGB8888 surface (the caller frees it), or
    // nullptr when there is none (or it can't be read: a damaged entry is removed).
    SDL_Surface* Load(const std::string& path, int longSide);
    // Keeps an ARGB8888 surface for later runs. Failures only cost the next run the rasterising.
    void Store(const std::string& path, int longSide, const SDL_Surface* surface);
    // As Store, on a low-priority worker, which then frees the surface (it is the cache's from
    // this call on).
    void StoreLater(const std::string& path, int longSide, SDL_Surface* surface);
    // Returns once every StoreLater so far is written.
    void Flush();

    // The entry's file, "" when the picture can't be looked at (for tests).
    std::string EntryPath(const std::string& path, int longSide) const;
    uint64_t BytesOnDisk();
    // What was wrong with entries since the last call (an entry that was a FIFO, a link, of
    // another picture's size...), one line each, for the owner to log on its thread.
    std::vector<std::string> TakeProblems();

private:
    struct Pending {
        std::string path;
        int longSide;
        SDL_Surface* surface;
    };
    // Counts the folder and removes the least used files until `incoming` more bytes fit.
    void TrimLocked(uint64_t incoming);
    void Problem(std::string text);
    void WriteQueued();
    std::string folder_;
    uint64_t maxBytes_;
    std::mutex mutex_;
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

}  // namespace bs
