// Figures of a window changing size under a screen. On the null renderer, which draws nothing:
// a frame of the screen as it is and the first frame at a new size, whose difference is what
// laying the screen out again costs. On the headless SDL renderer: a still frame (left undrawn),
// the first frame at a new size (laid out, every picture and text rasterised at its new size),
// the frame after it, and the frames of a border drag that gives the window a new size in every
// frame. The headless picture is made anew at each size, so its caches start empty: a window
// keeps its renderer and does less. Prints "name: value unit"; never fails on speed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_run.h"
#include "engine/backend/null/null_backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/runtime/engine.h"

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double FrameMs() {
    const auto t0 = Clock::now();
    Engine::RunFrame();
    return Ms(Clock::now() - t0);
}

const char* const kScenes[] = {"MinigamesSelection", "ParentsPage", "SchulteTableVeryHard", "MemoryVeryHard",
                               "DragIntoBucketsVeryHard"};

// Starts a run on `backends`, which the caller keeps alive. Each part of the benchmark is a run
// of its own: a second engine started by hand in the same context would find the first run's
// templates, and the pointers kept to them, freed.
bool StartRun(GameRun& run, const Backends& backends, const std::string& data) {
    RunOptions options;
    options.contentRoot = BRAINSPROUTS_CONTENT_OUT;
    options.preferencesFile = data + "/preferences.json";
    options.backends = backends;
    std::string error;
    if (run.Start(options, error)) return true;
    std::fprintf(stderr, "error: the game did not start (%s)\n", error.c_str());
    return false;
}

// The layout alone: the null renderer's frames, the mean of many size changes.
bool LayoutOnly(const std::string& data) {
    NullBackends null;
    null.renderer.recording = false;
    null.platform.dataPath = data;
    GameRun run;
    if (!StartRun(run, null.Get(), data)) return false;
    for (const char* scene : kScenes) {
        null.renderer.SetScreenSize({1280, 800});
        if (!SceneManager::LoadScene(scene)) continue;
        for (int i = 0; i < 30; ++i) Engine::RunFrame();
        constexpr int kFrames = 200;
        double same = 0, changed = 0;
        for (int i = 0; i < kFrames; ++i) same += FrameMs() / kFrames;
        for (int i = 0; i < kFrames; ++i) {
            null.renderer.SetScreenSize(i % 2 ? Vec2{1280, 800} : Vec2{720, 1280});
            changed += FrameMs() / kFrames;
        }
        std::printf("null_frame_%s: %.3f ms\n", scene, same);
        std::printf("null_frame_at_a_new_size_%s: %.3f ms\n", scene, changed);
    }
    run.Stop();
    return true;
}

}  // namespace

int main() {
    const std::string data = (std::filesystem::temp_directory_path() / "bs-bench-resize").string();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    if (!LayoutOnly(data)) return 1;
    SdlOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 800;
    o.audio = false;
    o.dataDir = data;
    std::string error;
    auto sdl = SdlBackends::Create(o, error);
    if (!sdl) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    GameRun run;
    if (!StartRun(run, sdl->Get(), data)) return 1;
    for (const char* scene : kScenes) {
        Platform::Get().SetResolution(1280, 800, false);
        if (!SceneManager::LoadScene(scene)) {
            std::printf("resize_%s: skipped (no scene)\n", scene);
            continue;
        }
        for (int i = 0; i < 30; ++i) Engine::RunFrame();
        double still = 0;
        for (int i = 0; i < 10; ++i) still += FrameMs() / 10;
        Platform::Get().SetResolution(720, 1280, false);
        const double first = FrameMs();
        const double second = FrameMs();
        // A border dragged: 1280 x 800 to 1600 x 900, a few pixels more in every frame.
        double drag = 0;
        constexpr int kDragFrames = 30;
        for (int i = 0; i < kDragFrames; ++i) {
            Platform::Get().SetResolution(1280 + 11 * i, 800 + 3 * i, false);
            drag += FrameMs() / kDragFrames;
        }
        std::printf("still_frame_%s: %.2f ms\n", scene, still);
        std::printf("first_frame_after_resize_%s: %.2f ms\n", scene, first);
        std::printf("second_frame_after_resize_%s: %.2f ms\n", scene, second);
        std::printf("frame_while_border_dragged_%s: %.2f ms\n", scene, drag);
    }
    run.Stop();
    return 0;
}
