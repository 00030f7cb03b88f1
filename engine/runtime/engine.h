// The engine loop. One frame: poll input; Start where due, then Update; resume timed routines;
// LateUpdate; the GUI passes; draw the scene and then the GUI (a frame that would look like the
// last drawn one is left undrawn where the renderer allows it); destroy what was destroyed and
// complete a scene load. Then the next frame follows at full rate, or, when nothing animates
// (core/wake.h), no input came and no routine is due, the clock sleeps until the next due time
// or input. Backends are handed in; the loop owns none of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace bs {

class IRenderer;
class IAudioBackend;
class IPlatform;
class IHttp;

// Where input events and time come from.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};
class IClock {
public:
    virtual ~IClock() = default;
    virtual double Now() = 0;             // seconds
    virtual void WaitForNextFrame() = 0;  // paces the loop (a virtual clock just advances)
    // Nothing animates: sleep until engine time `wakeAt` (+infinity: no time is due) or until
    // input arrives, whichever is first. A clock that can't wait for input paces one frame.
    virtual void WaitForInputOrUntil(double wakeAt) {
        (void)wakeAt;
        WaitForNextFrame();
    }
    // The next frame is wanted at once: a scene load is under way, and its frames show nothing
    // that needs a frame's time on screen. A real clock goes on without waiting; a virtual one
    // steps as for any frame.
    virtual void ContinueAtOnce() { WaitForNextFrame(); }
};

struct Backends {
    IRenderer* renderer = nullptr;
    IInputSource* input = nullptr;
    IAudioBackend* audio = nullptr;
    IPlatform* platform = nullptr;
    IClock* clock = nullptr;
    IHttp* http = nullptr;  // none: libcurl
};

namespace Engine {
// Resets all engine state and takes the backends.
void Init(const Backends& backends);
// One frame's work, without waiting after it; false once the platform asked to quit.
bool StepFrame();
// Waits as the last StepFrame decided: the idle sleep in the clock's event wait, at once, or a
// frame's time. A host that is called back for every frame (a browser) skips it.
void PaceFrame();
// StepFrame, then PaceFrame; false once the platform asked to quit.
bool RunFrame();
// Destroys every scene and forgets the backends.
void Shutdown();
const Backends& Current();
// Called by the loop after each frame is drawn (scripts take screenshots here).
using FrameHook = void (*)(void* user);
void SetAfterFrameHook(FrameHook hook, void* user);
// Whether the last frame ended in an idle sleep rather than a frame step (tests, benchmarks).
bool LastFrameSlept();
// Off: every frame follows at full rate, however still the screen (a run that counts frames).
void SetIdleSleep(bool allowed);
}  // namespace Engine

}  // namespace bs
