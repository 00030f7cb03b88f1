// Full screen that fills the display with or without a window manager.
#pragma once

#include <SDL.h>

namespace bs {

// SDL asks the window manager to make a window full screen. An X session that runs the game
// alone (a classroom machine, a kiosk) has no window manager, and the window would stay at its
// size in a corner of the screen; there the window is placed over the whole display instead, and
// put back where it was when full screen ends. `mode` is 0, SDL_WINDOW_FULLSCREEN or
// SDL_WINDOW_FULLSCREEN_DESKTOP, as for SDL_SetWindowFullscreen.
void SetWindowFullScreen(SDL_Window* window, Uint32 mode);

// For a window created with a full-screen flag: fills the display when no window manager did.
// `windowed` is the size it takes when full screen ends.
void FillDisplayIfUnmanaged(SDL_Window* window, int windowedWidth, int windowedHeight);

}  // namespace bs
