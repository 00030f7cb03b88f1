/*
 * Waits only between frames, then stops the run for its exit code.
 */
#include "app/frame_loop.h"

namespace bs {

int RunFrames(std::unique_ptr<GameRun> run) {
    while (run->Frame()) run->WaitForNextFrame();
    return run->Stop();
}

}  // namespace bs
