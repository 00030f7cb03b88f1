// Engine time, read by components: seconds since start (fixed within a frame), the frame's
// delta and the fixed step. The engine loop advances it from the backend's clock.
#pragma once

#include <cstdint>

namespace bs::Time {
float time();             // seconds since start, as of the current frame
float deltaTime();        // seconds since the previous frame
float fixedDeltaTime();   // the fixed step
float realtimeSinceStartup();
uint64_t frameCount();

// For the engine loop and tests.
void Reset();
// After the loop slept, the frame's delta is one frame step, not the length of the sleep: what
// moves by the delta starts smoothly instead of jumping.
void BeginFrame(double now, bool afterSleep = false);
}  // namespace bs::Time
