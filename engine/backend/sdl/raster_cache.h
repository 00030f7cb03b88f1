// Pictures rasterised before, kept on disk between runs: rasterising a full-screen backdrop
// from its SVG takes tens of milliseconds, reading its pixels back takes about one. An entry is
// named by the picture's path, its file's size and modification time and the raster size, so an
// edited picture is rasterised afresh. The folder is kept under a byte budget: when a store
// passes it, the entries used least recently go first. Safe to use from several threads.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace bs {

class RasterCache {
public:
    // An empty folder turns the cache off.
    RasterCache(std::string folder, uint64_t maxBytes);
    bool Enabled() const { return !folder_.empty(); }

    // The picture rasterised at `longSide`, as an ARGB8888 surface (the caller frees it), or
    // nullptr when there is none (or it can't be read: a damaged entry is removed).
    SDL_Surface* Load(const std::string& path, int longSide);
    // Keeps an ARGB8888 surface for later runs. Failures only cost the next run the rasterising.
    void Store(const std::string& path, int longSide, const SDL_Surface* surface);

    // The entry's file, "" when the picture can't be looked at (for tests).
    std::string EntryPath(const std::string& path, int longSide) const;
    uint64_t BytesOnDisk();

private:
    void TrimLocked();
    std::string folder_;
    uint64_t maxBytes_;
    std::mutex mutex_;
    bool counted_ = false;
    uint64_t bytes_ = 0;
};

}  // namespace bs
