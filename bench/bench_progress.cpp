// Figures of the progress screens on the null backend with the build's content: the heap
// allocations of a steady frame of the selection screen (with its stars) and of the parents'
// page (with two weeks of rounds in its charts), the time a won round costs the main thread, and
// the time one write of the progress file to disk takes. Prints `name: value unit` lines; never
// fails on speed.
// Usage: bench_progress [content folder]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/null_game.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "framework/progress_store.h"

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = (std::filesystem::temp_directory_path() / "brainsprouts-bench-progress").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    NullBackends null;
    null.platform.dataPath = dir;
    GameRun run;
    bench::StartGame(run, null, argc > 1 ? argv[1] : BRAINSPROUTS_CONTENT_DIR, dir + "/progress.json");

    // Two weeks of play: a won round now and then on every minigame and difficulty.
    const std::time_t now = std::time(nullptr);
    static std::time_t day;
    for (int daysAgo = 13; daysAgo >= 0; --daysAgo) {
        day = now - daysAgo * 24 * 3600;
        Progress::SetClock([] { return day; });
        for (int m = 0; m < Progress::NUM_MINIGAMES; ++m)
            for (int d = 0; d < Progress::NUM_DIFFICULTIES; ++d)
                for (int r = 0; r < (m + d + daysAgo) % 4; ++r) Progress::RecordWin(m, d, 10.0f + static_cast<float>(r + d));
    }
    Progress::SetClock(nullptr);

    const int frames = getenv("BENCH_FRAMES") ? atoi(getenv("BENCH_FRAMES")) : 3000;
    null.renderer.recording = false;
    int failures = 0;
    for (const char* scene : {"MinigamesSelection", "ParentsPage"}) {
        const int errorsBefore = Log::ErrorCount();
        if (!SceneManager::LoadScene(scene) || Log::ErrorCount() != errorsBefore) {
            std::fprintf(stderr, "%s did not load cleanly\n", scene);
            ++failures;
            continue;
        }
        for (int i = 0; i < 3 * 60; ++i) Engine::RunFrame();  // past the stars' entrance
        std::printf("%s heap allocations per steady frame: %.4f 1/frame\n", scene, bench::AllocationsPerFrame(frames));
    }

    // What a won round costs the main thread: it hands the new file to the writer thread. Beside
    // it, what writing the same file and flushing it to disk costs where it is done.
    const int wins = 200;
    auto t0 = Clock::now();
    for (int i = 0; i < wins; ++i) Progress::RecordWin(i % Progress::NUM_MINIGAMES, i % Progress::NUM_DIFFICULTIES, 20);
    std::printf("progress main-thread cost per won round: %.3f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / wins);
    t0 = Clock::now();
    if (!Progress::Flush()) ++failures;
    std::printf("progress flush after the rounds: %.3f ms\n", std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    t0 = Clock::now();
    for (int i = 0; i < wins; ++i)
        if (!Progress::Save()) ++failures;
    std::printf("progress file write per won round: %.3f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / wins);

    run.Stop();
    std::filesystem::remove_all(dir);
    return failures;
}
