// Who calls the run's frames. On the desktop the binary's own loop, paced by the run; in the
// browser the page calls back for every frame (web/frame_loop_web.cpp), and main returns at once.
#pragma once

#include <memory>

#include "app/game_run.h"

namespace bs {

// Frames the started run until it is over, then stops it; the exit code. In the browser the
// run lives on after this returns to the page, which frames it and learns its end.
int RunFrames(std::unique_ptr<GameRun> run);

}  // namespace bs
