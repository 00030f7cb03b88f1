// The picture cache's reader: an entry as the disk may hold it after a kill, a power cut, an
// earlier version or an edit by hand. Nothing but a raster of the size asked for comes back.
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <string>

#include <SDL.h>

#include "engine/backend/sdl/raster_cache.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kLongSide = 120;  // the picture is 120 x 80

struct Setup {
    std::string picture;
    bs::RasterCache* cache = nullptr;
    std::string key;  // the entry's key, as a stored raster of the picture holds it
};

const Setup& Once() {
    static const Setup setup = [] {
        Setup s;
        s.picture = bs::fuzz::ScratchDir() + "/picture.svg";
        std::ofstream(s.picture) << "<svg viewBox=\"0 0 120 80\"/>";
        const std::string folder = bs::fuzz::ScratchDir() + "/pictures";
        std::filesystem::remove_all(folder);
        s.cache = new bs::RasterCache(folder, 64 << 20);  // for the process's life
        SDL_Surface* raster = SDL_CreateRGBSurfaceWithFormat(0, 120, 80, 32, SDL_PIXELFORMAT_ARGB8888);
        // A few colours in rows, as a picture has: something for the packer to pack.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) static_cast<uint32_t*>(raster->pixels)[y * raster->pitch / 4 + x] = 0xff000000u | static_cast<uint32_t>((x / 10) * 0x151515);
        s.cache->Store(s.picture, kLongSide, raster);
        SDL_FreeSurface(raster);
        std::ifstream in(s.cache->EntryPath(s.picture, kLongSide), std::ios::binary);
        s.key.resize(24);
        in.read(s.key.data(), 24);
        s.key = s.key.substr(16, 8);
        return s;
    }();
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const Setup& s = Once();
    std::string entry(reinterpret_cast<const char*>(data), size);
    // An input that begins as an entry (of this version or the raw one before) gets the
    // picture's key, which both keep at the same place, so that the fuzzer reaches what lies
    // behind it.
    if (entry.size() >= 24 && (entry.compare(0, 4, "BSR3") == 0 || entry.compare(0, 4, "BSR2") == 0)) entry.replace(16, 8, s.key);
    std::ofstream(s.cache->EntryPath(s.picture, kLongSide), std::ios::binary | std::ios::trunc) << entry;
    if (SDL_Surface* raster = s.cache->Load(s.picture, kLongSide)) {
        if (raster->w < 119 || raster->w > 121 || raster->h < 79 || raster->h > 81) __builtin_trap();
        SDL_FreeSurface(raster);
    }
    s.cache->TakeProblems();
    return 0;
}
