// SDL_ttf, opened and started on a worker thread while the game starts instead of by the dynamic
// loader before the game's first line: the library and what it brings (FreeType, HarfBuzz, GLib)
// took about 2.5 ms of every start. Every use waits for it. When it can't be opened, no font
// opens (SDL's error says why), so texts are not drawn and the rest of the game goes on.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace bs {

struct FontLibrary {
    TTF_Font* (*OpenFontIndex)(const char* file, int size, long index) = nullptr;
    void (*CloseFont)(TTF_Font* font) = nullptr;
    void (*SetFontHinting)(TTF_Font* font, int hinting) = nullptr;
    int (*SetFontDirection)(TTF_Font* font, TTF_Direction direction) = nullptr;
    int (*SetFontScriptName)(TTF_Font* font, const char* script) = nullptr;
    void (*SetFontOutline)(TTF_Font* font, int outline) = nullptr;
    int (*SizeUTF8)(TTF_Font* font, const char* text, int* w, int* h) = nullptr;
    int (*GlyphIsProvided32)(TTF_Font* font, Uint32 ch) = nullptr;
    int (*GlyphMetrics32)(TTF_Font* font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance) = nullptr;
    int (*FontLineSkip)(const TTF_Font* font) = nullptr;
    int (*FontAscent)(const TTF_Font* font) = nullptr;
    int (*FontHeight)(const TTF_Font* font) = nullptr;
    SDL_Surface* (*RenderUTF8_Blended)(TTF_Font* font, const char* text, SDL_Color color) = nullptr;
    // Empty when the library is there and started; else why it is not (no font then opens).
    std::string error;
};

// Starts opening the run's library on a worker thread; later calls do nothing. The library
// stays loaded and started for the run.
void LoadFontsInBackground();
// The run's library, waiting for it if it is still being opened (it starts to be opened now if
// nobody asked before). Safe from any thread.
const FontLibrary& Fonts();

// Opens and starts the library of that file name (the run's own is libSDL2_ttf-2.0.so.0). Never
// returns a function that is missing: when the library can't be opened, no font opens and every
// other function fails or measures nothing.
FontLibrary OpenFontLibrary(const char* soname);

}  // namespace bs
