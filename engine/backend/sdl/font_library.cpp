#include "engine/backend/sdl/font_library.h"

#include <type_traits>

#include "engine/backend/sdl/library_lookup.h"

namespace bs {

namespace {
constexpr const char* kSoname = "libSDL2_ttf-2.0.so.0";

// What a library that is not there does: no font opens, and whatever is asked of a font that
// is not there fails or measures nothing.
TTF_Font* OpenNoFont(const char*, int, long) {
    // Leaves a reason for a caller that reads SDL's error after getting null.
    SDL_SetError("SDL_ttf isn't loaded");
    return nullptr;
}

FontLibrary Missing(std::string why) {
    FontLibrary ttf;
    ttf.OpenFontIndex = OpenNoFont;
    ttf.CloseFont = [](TTF_Font*) {};
    ttf.SetFontHinting = [](TTF_Font*, int) {};
    ttf.SetFontDirection = [](TTF_Font*, TTF_Direction) { return -1; };
    ttf.SetFontScriptName = [](TTF_Font*, const char*) { return -1; };
    ttf.SetFontOutline = [](TTF_Font*, int) {};
    ttf.SizeUTF8 = [](TTF_Font*, const char*, int* w, int* h) {
        // SDL_ttf lets callers pass null for a size they don't want. Zeroing the others gives an
        // empty size even to a caller that ignores the -1.
        if (w) *w = 0;
        if (h) *h = 0;
        return -1;
    };
    // 0 is SDL_ttf's answer for a glyph the font lacks.
    ttf.GlyphIsProvided32 = [](TTF_Font*, Uint32) { return 0; };
    ttf.GlyphMetrics32 = [](TTF_Font*, Uint32, int*, int*, int*, int*, int*) { return -1; };
    ttf.FontLineSkip = [](const TTF_Font*) { return 0; };
    ttf.FontAscent = [](const TTF_Font*) { return 0; };
    ttf.FontHeight = [](const TTF_Font*) { return 0; };
    ttf.RenderUTF8_Blended = [](TTF_Font*, const char*, SDL_Color) -> SDL_Surface* { return nullptr; };
    ttf.error = std::move(why);
    return ttf;
}

// The table's types are the headers' own: a function whose signature changed fails to build.
static_assert(std::is_same_v<decltype(FontLibrary::OpenFontIndex), decltype(&TTF_OpenFontIndex)>);
static_assert(std::is_same_v<decltype(FontLibrary::CloseFont), decltype(&TTF_CloseFont)>);
static_assert(std::is_same_v<decltype(FontLibrary::SetFontHinting), decltype(&TTF_SetFontHinting)>);
static_assert(std::is_same_v<decltype(FontLibrary::SetFontDirection), decltype(&TTF_SetFontDirection)>);
static_assert(std::is_same_v<decltype(FontLibrary::SetFontScriptName), decltype(&TTF_SetFontScriptName)>);
static_assert(std::is_same_v<decltype(FontLibrary::SetFontOutline), decltype(&TTF_SetFontOutline)>);
static_assert(std::is_same_v<decltype(FontLibrary::SizeUTF8), decltype(&TTF_SizeUTF8)>);
static_assert(std::is_same_v<decltype(FontLibrary::GlyphIsProvided32), decltype(&TTF_GlyphIsProvided32)>);
static_assert(std::is_same_v<decltype(FontLibrary::GlyphMetrics32), decltype(&TTF_GlyphMetrics32)>);
static_assert(std::is_same_v<decltype(FontLibrary::FontLineSkip), decltype(&TTF_FontLineSkip)>);
static_assert(std::is_same_v<decltype(FontLibrary::FontAscent), decltype(&TTF_FontAscent)>);
static_assert(std::is_same_v<decltype(FontLibrary::FontHeight), decltype(&TTF_FontHeight)>);
static_assert(std::is_same_v<decltype(FontLibrary::RenderUTF8_Blended), decltype(&TTF_RenderUTF8_Blended)>);

using F = FontLibrary;
constexpr FunctionSlot<F> kFunctions[] = {
    Slot<&F::OpenFontIndex>("TTF_OpenFontIndex"),
    Slot<&F::CloseFont>("TTF_CloseFont"),
    Slot<&F::SetFontHinting>("TTF_SetFontHinting"),
    Slot<&F::SetFontDirection>("TTF_SetFontDirection"),
    Slot<&F::SetFontScriptName>("TTF_SetFontScriptName"),
    Slot<&F::SetFontOutline>("TTF_SetFontOutline"),
    Slot<&F::SizeUTF8>("TTF_SizeUTF8"),
    Slot<&F::GlyphIsProvided32>("TTF_GlyphIsProvided32"),
    Slot<&F::GlyphMetrics32>("TTF_GlyphMetrics32"),
    Slot<&F::FontLineSkip>("TTF_FontLineSkip"),
    Slot<&F::FontAscent>("TTF_FontAscent"),
    Slot<&F::FontHeight>("TTF_FontHeight"),
    Slot<&F::RenderUTF8_Blended>("TTF_RenderUTF8_Blended"),
};

// The process', not the run's: opened once a process on a worker, for every run that
// follows. Never destroyed: a face may still be closed while the process exits.
LibraryOnWorker<FontLibrary>& Run() {
    // C++ runs this initialisation once even if several threads arrive together.
    static auto* run = new LibraryOnWorker<FontLibrary>;
    return *run;
}
// Start and Wait are both given this function, so they ask for the same library.
FontLibrary OpenTheRunsLibrary() { return OpenFontLibrary(kSoname); }
}  // namespace

FontLibrary OpenFontLibrary(const char* soname) {
    const LibraryLookup lookup = SdlLibraryLookup();
    FontLibrary ttf;
    const OpenedLibrary lib = OpenLibraryTable({soname}, kFunctions, ttf, lookup);
    if (!lib.error.empty()) return Missing(lib.error);
    // TTF_Init is looked up apart from the table because it is called just here. It has to succeed
    // before any font can be opened.
    const auto init = FindLibraryFunction<decltype(&TTF_Init)>(lib, lookup, "TTF_Init");
    if (!init) return Missing(LacksFunction(lib, {}, "TTF_Init"));
    // TTF_Init returns 0 on success; otherwise SDL's error text goes into the brackets of the
    // message.
    if (init() != 0) return Missing(std::string(soname) + " can't start (" + SDL_GetError() + ")");
    return ttf;
}

void LoadFontsInBackground() { Run().Start(OpenTheRunsLibrary); }

const FontLibrary& Fonts() { return Run().Wait(OpenTheRunsLibrary); }

}  // namespace bs
