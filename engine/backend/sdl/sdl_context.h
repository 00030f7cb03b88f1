// What the SDL backends share: the window (none when headless), the renderer, and the quit
// request that input and platform both see.
#pragma once

#include <SDL.h>

#include "engine/backend/sdl/full_screen.h"

namespace bs {

class SdlRenderer;

struct SdlContext {
    SDL_Window* window = nullptr;  // nullptr when headless
    // Where the window was before full screen, to put it back without a window manager.
    SDL_Rect windowed{0, 0, 0, 0};
    SdlRenderer* renderer = nullptr;
    bool headless = false;
    bool quitRequested = false;
    // Kiosk mode: full screen stays, F11 and the window's close button do nothing.
    bool kiosk = false;

    // F11: desktop full screen and back.
    void ToggleFullScreen() {
        if (!window || kiosk) return;
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        SetWindowFullScreen(window, windowed, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
};

}  // namespace bs
