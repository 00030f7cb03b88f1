// The browser build's answer to the library loaders: SDL_image, SDL_ttf and SDL_mixer are
// linked into the program, and their functions are looked up here by the names the desktop
// asks dlsym for.
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstring>
#include <string_view>

#include "engine/backend/sdl/library_lookup.h"

namespace bs {

namespace {
struct Symbol {
    const char* name;
    void* address;
};
#define BS_SYMBOL(fn) Symbol{#fn, reinterpret_cast<void*>(&fn)}
const Symbol kSymbols[] = {
    BS_SYMBOL(IMG_Init), BS_SYMBOL(IMG_Load), BS_SYMBOL(IMG_Load_RW), BS_SYMBOL(IMG_LoadSizedSVG_RW), BS_SYMBOL(IMG_SavePNG_RW),
    BS_SYMBOL(TTF_Init), BS_SYMBOL(TTF_OpenFontIndex), BS_SYMBOL(TTF_CloseFont), BS_SYMBOL(TTF_SetFontHinting),
    BS_SYMBOL(TTF_SetFontDirection), BS_SYMBOL(TTF_SetFontScriptName), BS_SYMBOL(TTF_SetFontOutline),
    BS_SYMBOL(TTF_SizeUTF8), BS_SYMBOL(TTF_GlyphIsProvided32), BS_SYMBOL(TTF_GlyphMetrics32),
    BS_SYMBOL(TTF_FontLineSkip), BS_SYMBOL(TTF_FontAscent), BS_SYMBOL(TTF_FontHeight),
    BS_SYMBOL(TTF_RenderUTF8_Blended), BS_SYMBOL(Mix_Init), BS_SYMBOL(Mix_Quit), BS_SYMBOL(Mix_OpenAudio),
    BS_SYMBOL(Mix_CloseAudio), BS_SYMBOL(Mix_AllocateChannels), BS_SYMBOL(Mix_LoadWAV_RW), BS_SYMBOL(Mix_LoadMUS),
    BS_SYMBOL(Mix_FreeChunk), BS_SYMBOL(Mix_FreeMusic), BS_SYMBOL(Mix_PlayChannelTimed), BS_SYMBOL(Mix_PlayMusic),
    BS_SYMBOL(Mix_HaltChannel), BS_SYMBOL(Mix_HaltMusic), BS_SYMBOL(Mix_Pause), BS_SYMBOL(Mix_Resume),
    BS_SYMBOL(Mix_PauseMusic), BS_SYMBOL(Mix_ResumeMusic), BS_SYMBOL(Mix_Playing), BS_SYMBOL(Mix_PlayingMusic),
    BS_SYMBOL(Mix_Volume), BS_SYMBOL(Mix_VolumeMusic),
};
#undef BS_SYMBOL
// Any non-null handle will do: every linked library is looked up in the one table.
int linkedHandle;
const char* lastError = nullptr;
}  // namespace

void* OpenSdlLibrary(const char* soname) {
    const std::string_view name(soname);
    if (name.starts_with("libSDL2_image") || name.starts_with("libSDL2_ttf") || name.starts_with("libSDL2_mixer"))
        return &linkedHandle;
    lastError = "not linked into the browser build";
    return nullptr;
}

void* FindSdlSymbol(void*, const char* name) {
    for (const Symbol& s : kSymbols)
        if (std::strcmp(s.name, name) == 0) return s.address;
    lastError = "no such function in the browser build";
    return nullptr;
}

const char* SdlLibraryError() { return lastError; }

}  // namespace bs
