/*
 * Keeps the current and previous frame times, from which the delta is derived, so BeginFrame must
 * run before a frame's readers.
 */
#include "engine/core/time.h"

#include "engine/core/run_context.h"

namespace bs::Time {

namespace {
struct Clock {
    double current = 0, previous = 0;
    uint64_t frames = 0;
    bool started = false;
};
Clock& C() { return RunLocal<Clock>(RunSlot::Time); }
}  // namespace

float time() { return static_cast<float>(C().current); }
float deltaTime() { return static_cast<float>(C().current - C().previous); }
float fixedDeltaTime() { return 0.02f; }
float realtimeSinceStartup() { return static_cast<float>(C().current); }
uint64_t frameCount() { return C().frames; }

void Reset() {
    C().current = C().previous = 0;
    C().frames = 0;
    C().started = false;
}

void BeginFrame(double now, bool afterSleep) {
    // The first frame is its own predecessor, so its delta is 0.
    C().previous = C().started ? C().current : now;
    // Waking at 12.0 after a frame at 10.0 gives a delta of 1/60, not 2.
    if (afterSleep && now - C().previous > 1.0 / 60.0) C().previous = now - 1.0 / 60.0;
    C().current = now;
    C().started = true;
    ++C().frames;
}

}  // namespace bs::Time
