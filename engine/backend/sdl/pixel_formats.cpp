#include "engine/backend/sdl/pixel_formats.h"

#include <SDL.h>

#include <mutex>

namespace bs {

void HoldWorkerPixelFormats() {
    static std::once_flag held;
    std::call_once(held, [] {
        // SDL_image rasterises an SVG into RGBA bytes (ABGR8888 on a little-endian machine);
        // the renderer, its bands and the disk cache keep ARGB8888. Never freed.
        for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) SDL_AllocFormat(format);
    });
}

}  // namespace bs
