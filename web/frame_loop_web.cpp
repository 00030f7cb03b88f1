// The browser calls the run's frames: one a display refresh (a run on the virtual clock, a
// scripted test, as fast as the page allows). A frame never waits; between frames the page is
// the browser's. When the run ends it is stopped and the page hears the exit code
// (Module.onGameEnd), as a shell hears a desktop run's.
#include <emscripten.h>

#include <string>

#include "app/frame_loop.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/scene.h"
#include "web/page_typing.h"

// The page's hooks (web/page.js): the end of a run, and the first frame drawn of each scene
// (what the benchmarks time a start and a tap to).
EM_JS(void, TellPageRunEnded, (int code), { if (Module.onGameEnd) Module.onGameEnd(code); });
EM_JS(void, TellPageSceneDrawn, (const char* name), { if (Module.onSceneDrawn) Module.onSceneDrawn(UTF8ToString(name)); });

namespace bs {

namespace {
// The run outlives main: emscripten leaves main without unwinding it, the frames come later.
GameRun* theRun = nullptr;
bool virtualClock = false;
std::string activeScene, drawnScene;

void OneFrame() {
    TakePageTyping();
    if (theRun->Frame()) {
        TellPageOfTextEntry();
        // A load that finished replaces the scene at the end of a frame: the next one draws it.
        if (activeScene != drawnScene) {
            drawnScene = activeScene;
            TellPageSceneDrawn(drawnScene.c_str());
        }
        activeScene = SceneManager::ActiveSceneName();
        // A virtual clock steps in its pacing, which waits for nothing; a real clock's pacing
        // would wait, and the browser's next callback is that wait.
        if (virtualClock) theRun->WaitForNextFrame();
        return;
    }
    const int code = theRun->Stop();
    delete theRun;
    theRun = nullptr;
    emscripten_cancel_main_loop();
    TellPageRunEnded(code);
}
}  // namespace

int RunFrames(std::unique_ptr<GameRun> run) {
    theRun = run.release();
    // The virtual clock of a scripted run owes nothing to the display: frames follow each other
    // as soon as the page lets them.
    virtualClock = dynamic_cast<VirtualClock*>(theRun->CurrentBackends().clock) != nullptr;
    emscripten_set_main_loop(OneFrame, 0, false);
    if (virtualClock) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}

}  // namespace bs
