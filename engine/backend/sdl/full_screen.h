// Full screen that fills the display with or without a window manager.
#pragma once

#include <SDL.h>

namespace bs {

// SDL asks the window manager to make a window full screen. An X session that runs the game
// alone (a classroom machine, a kiosk) has no window manager, and the window would stay at its
// size in a corner of the screen; there the window is placed over the whole display instead, and
// put back where it was when full screen ends. `mode` is 0, SDL_WINDOW_FULLSCREEN or
// SDL_WINDOW_FULLSCREEN_DESKTOP, as for SDL_SetWindowFullscreen. `windowed` is where the window
// was before full screen, kept by the window's owner from one call to the next.
void SetWindowFullScreen(SDL_Window* window, SDL_Rect& windowed, Uint32 mode);

// For a window created with a full-screen flag: fills the display when no window manager did,
// and sets `windowed` to the place it takes when full screen ends: centred, of the size given.
void FillDisplayIfUnmanaged(SDL_Window* window, SDL_Rect& windowed, int windowedWidth, int windowedHeight);

}  // namespace bs
