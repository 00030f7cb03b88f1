#include "engine/backend/sdl/font_library.h"

#include <future>
#include <mutex>
#include <type_traits>

#include "engine/backend/sdl/library_lookup.h"
#include "engine/core/workers.h"

namespace bs {

namespace {
constexpr const char* kSoname = "libSDL2_ttf-2.0.so.0";

// What a library that is not there does: no font opens, and whatever is asked of a font that
// is not there fails or measures nothing.
TTF_Font* OpenNoFont(const char*, int, long) {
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
        if (w) *w = 0;
        if (h) *h = 0;
        return -1;
    };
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

struct RunLibrary {
    std::once_flag started;
    std::shared_future<FontLibrary> library;
};
// Never destroyed: a face may still be closed while the process exits.
RunLibrary& Run() {
    static RunLibrary* run = new RunLibrary;
    return *run;
}
}  // namespace

FontLibrary OpenFontLibrary(const char* soname) {
    void* lib = OpenSdlLibrary(soname);
    if (!lib) {
        const char* why = SdlLibraryError();
        return Missing(std::string(soname) + " can't be loaded (" + (why ? why : "not found") + ")");
    }
    FontLibrary ttf;
    std::string lacking;
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(FindSdlSymbol(lib, name));
        if (!fn && lacking.empty()) lacking = name;
    };
    find(ttf.OpenFontIndex, "TTF_OpenFontIndex");
    find(ttf.CloseFont, "TTF_CloseFont");
    find(ttf.SetFontHinting, "TTF_SetFontHinting");
    find(ttf.SetFontDirection, "TTF_SetFontDirection");
    find(ttf.SetFontScriptName, "TTF_SetFontScriptName");
    find(ttf.SetFontOutline, "TTF_SetFontOutline");
    find(ttf.SizeUTF8, "TTF_SizeUTF8");
    find(ttf.GlyphIsProvided32, "TTF_GlyphIsProvided32");
    find(ttf.GlyphMetrics32, "TTF_GlyphMetrics32");
    find(ttf.FontLineSkip, "TTF_FontLineSkip");
    find(ttf.FontAscent, "TTF_FontAscent");
    find(ttf.FontHeight, "TTF_FontHeight");
    find(ttf.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
    decltype(&TTF_Init) init = nullptr;
    find(init, "TTF_Init");
    if (!lacking.empty()) return Missing(std::string(soname) + " lacks " + lacking);
    if (init() != 0) return Missing(std::string(soname) + " can't start (" + SDL_GetError() + ")");
    return ttf;
}

void LoadFontsInBackground() {
    RunLibrary& run = Run();
    std::call_once(run.started, [&run] { run.library = StartInBackground([] { return OpenFontLibrary(kSoname); }).share(); });
}

const FontLibrary& Fonts() {
    LoadFontsInBackground();
    return Run().library.get();
}

}  // namespace bs
