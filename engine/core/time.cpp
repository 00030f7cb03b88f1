/*
 * Holds one frame clock in shared file state; the getters return the same values until BeginFrame
 * moves it on.
 */
#include "engine/core/time.h"

namespace bs::Time {

namespace {
double current = 0, previous = 0;
uint64_t frames = 0;
bool started = false;
}  // namespace

float time() { return static_cast<float>(current); }
float deltaTime() { return static_cast<float>(current - previous); }
float fixedDeltaTime() { return 0.02f; }
float realtimeSinceStartup() { return static_cast<float>(current); }
uint64_t frameCount() { return frames; }

void Reset() {
    current = previous = 0;
    frames = 0;
    started = false;
}

void BeginFrame(double now, bool afterSleep) {
    // The first frame after a reset has no predecessor, so its delta is 0.
    previous = started ? current : now;
    // Waking at 5.0 after a frame at 3.0 gives a delta of 1/60, not 2.
    if (afterSleep && now - previous > 1.0 / 60.0) previous = now - 1.0 / 60.0;
    current = now;
    started = true;
    ++frames;
}

}  // namespace bs::Time
