// Rasterises SVG files with the same SDL_image rasteriser the game uses and writes PNG previews,
// so art can be checked as the game will draw it.
// Usage: svgpreview OUT.png SIZE FILE.svg [FILE.svg ...]   (a contact sheet, SIZE px per cell)
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: svgpreview OUT.png SIZE FILE.svg [FILE.svg ...]\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    const int count = argc - 3;
    const int cols = count < 8 ? count : 8;
    const int rows = (count + cols - 1) / cols;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * size, rows * size, 32, SDL_PIXELFORMAT_RGBA32);
    // A light checkerboard shows transparency.
    for (int y = 0; y < sheet->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(sheet->pixels) + y * sheet->pitch);
        for (int x = 0; x < sheet->w; ++x) {
            const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            row[x] = SDL_MapRGBA(sheet->format, dark ? 200 : 230, dark ? 200 : 230, dark ? 200 : 230, 255);
        }
    }
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        SDL_RWops* rw = SDL_RWFromFile(argv[3 + i], "rb");
        SDL_Surface* img = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!img) {
            std::fprintf(stderr, "error: cannot rasterise %s: %s\n", argv[3 + i], IMG_GetError());
            ++failures;
            continue;
        }
        SDL_Rect dst{(i % cols) * size + (size - img->w) / 2, (i / cols) * size + (size - img->h) / 2, img->w, img->h};
        SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(img, nullptr, sheet, &dst);
        SDL_FreeSurface(img);
    }
    if (IMG_SavePNG(sheet, argv[1]) != 0) {
        std::fprintf(stderr, "error: cannot write %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_FreeSurface(sheet);
    return failures == 0 ? 0 : 1;
}
