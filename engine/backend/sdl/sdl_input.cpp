/*
 * Turns SDL's event queue into the engine's input events, in the order they arrive. Poll drains
 * the queue through Translate, which handles keys, text and the mouse itself and hands window and
 * finger events to helpers. The finger slots outlive a poll: a slot's index is the id the game
 * sees from a touch's down to its up or cancel. A wish to quit is no input event here but a flag
 * in the shared context.
 */
#include "engine/backend/sdl/sdl_input.h"

#include "engine/backend/sdl/quit_signal.h"
#include "engine/backend/sdl/sdl_renderer.h"

namespace bs {

namespace {
Key MapKey(SDL_Keycode k, Uint16 mod) {
    if (k == SDLK_TAB) return (mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
    // Counts on Key's letters standing in a row from A: SDLK_c is 2 past SDLK_a and gives Key::A +
    // 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_F11: return Key::F11;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_BACKSPACE: return Key::Backspace;
        default: return Key::None;
    }
}
}  // namespace

void SdlInput::Poll(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
    // Looked at on each poll, even one that found no events.
    if (QuitSignalled()) context_.quitRequested = true;
}

Vec2 SdlInput::WindowToPixels(float x, float y) const {
    // Mouse positions come in window units; the drawable may have more pixels (high DPI).
    if (!context_.window || !context_.renderer) return {x, y};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(context_.window, &ww, &wh);
    const Vec2 px = context_.renderer->ScreenSize();
    // No dividing by an empty window. Otherwise, with a window 1280 wide and 2560 pixels drawn, x
    // = 100 becomes 100 * 2560 / 1280 = 200.
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * px.x / static_cast<float>(ww), y * px.y / static_cast<float>(wh)};
}

// Finds a finger by device and id together, or with `claim` gives it the lowest free slot. With
// all ten taken it gets -1, and since moves and ups don't claim, that finger stays ignored until
// it comes down again.
int SdlInput::FingerSlot(SDL_TouchID touch, SDL_FingerID finger, bool claim) {
    for (int i = 0; i < 10; ++i)
        if (fingers_[i].used && fingers_[i].touch == touch && fingers_[i].id == finger) return i;
    if (!claim) return -1;
    for (int i = 0; i < 10; ++i)
        if (!fingers_[i].used) {
            fingers_[i] = Finger{true, touch, finger, {}};
            return i;
        }
    return -1;
}

bool SdlInput::TranslateWindowEvent(const SDL_WindowEvent& w, std::vector<InputEvent>& out) {
    if (w.event == SDL_WINDOWEVENT_CLOSE) {
        // In kiosk mode only the parental gate ends the game.
        if (!context_.kiosk) context_.quitRequested = true;
        return true;
    }
    // What the window showed may be gone (exposed, restored) or of another size.
    switch (w.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (context_.renderer) context_.renderer->InvalidateFrame();
            // The renderer is told, but the game gets no event from these.
            return false;
        default: break;
    }
    // Fingers down when the window loses focus will never come up: cancel them.
    if (w.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
    bool any = false;
    for (int i = 0; i < 10; ++i) {
        if (!fingers_[i].used) continue;
        // The window event has no position, so the finger's last one is sent. With the slot freed,
        // a late move or up of that finger is dropped rather than following its cancel.
        out.push_back({InputEvent::Type::TouchCancel, fingers_[i].last, i, Key::None});
        fingers_[i].used = false;
        any = true;
    }
    return any;
}

bool SdlInput::TranslateFinger(const SDL_Event& e, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    const int slot = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
    if (slot < 0) return false;
    const Vec2 size = context_.renderer ? context_.renderer->ScreenSize() : Vec2{1, 1};
    // SDL gives finger positions as 0 to 1 of the window: 0.5 across 1280 pixels is 640. Without a
    // renderer they stay fractions.
    const Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
    fingers_[slot].last = p;
    const T type = e.type == SDL_FINGERDOWN ? T::TouchDown : e.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
    // Free for the next finger; this event still carries the slot's number.
    if (e.type == SDL_FINGERUP) fingers_[slot].used = false;
    out.push_back({type, p, slot, Key::None});
    return true;
}

bool SdlInput::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_QUIT:
            context_.quitRequested = true;
            return true;
        case SDL_WINDOWEVENT: return TranslateWindowEvent(e.window, out);
        case SDL_KEYDOWN: {
            // A key held down counts once.
            if (e.key.repeat) return false;
            const Key key = MapKey(e.key.keysym.sym, e.key.keysym.mod);
            if (key == Key::None) return false;
            // The game gets the F11 key as well, even where kiosk mode keeps the screen as it is.
            if (key == Key::F11) context_.ToggleFullScreen();
            out.push_back({T::KeyDown, {}, 0, key});
            return true;
        }
        case SDL_TEXTINPUT:
            out.push_back(TextEvent(e.text.text));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp,
                           WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0, Key::None});
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.push_back({T::MouseMove, WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0, Key::None});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return TranslateFinger(e, out);
        default:
            return false;
    }
}

}  // namespace bs
