// SDL events as the engine's raw input: fingers (ids made small), the left mouse button
// (ignoring the mouse events SDL makes up from touches), keys, quit, and F11 for full screen.
// Positions are in drawable pixels, so they match the renderer on high-DPI screens.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/backend/sdl/sdl_context.h"
#include "engine/runtime/engine.h"

namespace bs {

class SdlInput final : public IInputSource {
public:
    explicit SdlInput(SdlContext& context) : context_(context) {}
    void Poll(std::vector<InputEvent>& out) override;
    // One event as the engine sees it; false when it means nothing to the game.
    bool Translate(const SDL_Event& e, std::vector<InputEvent>& out);

private:
    int FingerSlot(SDL_TouchID touch, SDL_FingerID finger, bool claim);
    // The parts of Translate for window and finger events.
    bool TranslateWindowEvent(const SDL_WindowEvent& w, std::vector<InputEvent>& out);
    bool TranslateFinger(const SDL_Event& e, std::vector<InputEvent>& out);
    Vec2 WindowToPixels(float x, float y) const;

    struct Finger {
        bool used = false;
        SDL_TouchID touch = 0;
        SDL_FingerID id = 0;
        Vec2 last;
    };
    SdlContext& context_;
    Finger fingers_[10];
};

}  // namespace bs
