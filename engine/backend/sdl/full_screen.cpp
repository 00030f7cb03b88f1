/*
 * Switches a window in and out of full screen through SDL, then, on X11 with no window manager
 * announced, moves and sizes the window directly with Xlib. The caller's `windowed` rectangle
 * links the calls: it is filled on the way in and read on the way out, so the same one has to be
 * passed each time. Without X11 support the placing step does nothing.
 */
#include "engine/backend/sdl/full_screen.h"

#include <SDL_syswm.h>

#include <algorithm>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace bs {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

bool GetX11Window(SDL_Window* window, X11Window& out) {
    SDL_SysWMinfo info;
    // SDL checks this version against its own before filling the struct, so it is set before the
    // query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    out.display = info.info.x11.display;
    out.window = info.info.x11.window;
    return true;
}

// A window manager that follows the desktop conventions announces itself on the root window;
// only such a one acts on SDL's full-screen request.
bool HasWindowManager(Display* display) {
    // True looks the atom up without creating it; None means no client has named it, so no window
    // manager can have announced itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    const bool announced = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return announced;
}

void PlaceUnmanaged(SDL_Window* window, const SDL_Rect& r) {
    X11Window x;
    if (!GetX11Window(window, x) || HasWindowManager(x.display)) return;
    XMoveResizeWindow(x.display, x.window, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    XRaiseWindow(x.display, x.window);
    // Xlib buffers requests; without the flush the move could wait until some later call sends it.
    XFlush(x.display);
}
#else
void PlaceUnmanaged(SDL_Window*, const SDL_Rect&) {}
#endif

SDL_Rect DisplayBounds(SDL_Window* window) {
    SDL_Rect bounds{0, 0, 0, 0};
    // A failed index lookup (negative) falls back to display 0; failed bounds come back with zero
    // width, which both callers take as nothing to place.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) return {0, 0, 0, 0};
    return bounds;
}

}  // namespace

void SetWindowFullScreen(SDL_Window* window, SDL_Rect& windowed, Uint32 mode) {
    if (!window) return;
    const bool wasFull = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    // Recorded only when coming from a window: going from one full-screen mode to the other would
    // otherwise overwrite the place to return to.
    if (mode && !wasFull) {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    }
    SDL_SetWindowFullscreen(window, mode);
    if (mode) {
        if (const SDL_Rect bounds = DisplayBounds(window); bounds.w > 0) PlaceUnmanaged(window, bounds);
    } else if (wasFull && windowed.w > 0) {
        PlaceUnmanaged(window, windowed);
    }
}

void FillDisplayIfUnmanaged(SDL_Window* window, SDL_Rect& windowed, int windowedWidth, int windowedHeight) {
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return;
    const SDL_Rect bounds = DisplayBounds(window);
    if (bounds.w <= 0) return;
    // A 1280 x 720 window on a 1920 x 1080 display at 0,0 returns to 320,180; one larger than the
    // display starts at its top left corner.
    windowed = {bounds.x + std::max(0, (bounds.w - windowedWidth) / 2), bounds.y + std::max(0, (bounds.h - windowedHeight) / 2),
                  windowedWidth, windowedHeight};
    PlaceUnmanaged(window, bounds);
}

}  // namespace bs
