// Figures of the Schulte table, memory and reaction minigames at their hardest level, on the
// null backend with the build's content: the time to start a new round, the CPU time of a frame
// in the middle of a round, and the heap allocations of such a frame. Prints `name: value unit`
// lines; never fails on speed. Usage: bench_schulte_memory_reaction [content folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/null_game.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "framework/game.h"
#include "framework/my_audio_settings.h"

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

// StartNewRound is the minigames' own hook; a pointer to it is taken from a derived class.
struct RoundStarter : Game {
    static auto Hook() { return &RoundStarter::StartNewRound; }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
    double roundStartMs = 0, roundStartMaxMs = 0, frameMs = 0, allocsPerFrame = 0, allocsPerFrameSoundOff = 0;
};


bool Measure(const std::string& scene, NullBackends& null, Figures& out) {
    if (!SceneManager::LoadScene(scene)) return false;
    // Past the memory preview, and long enough for the reaction's every picture to have come.
    for (int i = 0; i < 60 * 60; ++i) Engine::RunFrame();
    Game* game = FindObjectOfType<Game>();
    if (!game) return false;

    const auto start = RoundStarter::Hook();
    const int rounds = 200;
    double total = 0, worst = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        (game->*start)();
        const double ms = Ms(Clock::now() - t0);
        total += ms;
        worst = std::max(worst, ms);
        Engine::RunFrame();  // what a round start destroyed goes at the end of a frame
    }
    out.roundStartMs = total / rounds;
    out.roundStartMaxMs = worst;

    // Into the middle of the last round, then the steady frames.
    for (int i = 0; i < 4 * 60; ++i) Engine::RunFrame();
    null.renderer.recording = false;
    const int frames = getenv("BENCH_FRAMES") ? atoi(getenv("BENCH_FRAMES")) : 6000;
    const long long allocBefore = bench::allocations.load();
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) Engine::RunFrame();
    out.frameMs = Ms(Clock::now() - t0) / frames;
    out.allocsPerFrame = static_cast<double>(bench::allocations.load() - allocBefore) / frames;
    // The null audio backend records every sound it is asked to play, and that record
    // allocates: with the sound switch off the game's own share is left.
    MyAudioSettings::SetSoundOn(false);
    out.allocsPerFrameSoundOff = bench::AllocationsPerFrame(frames);
    MyAudioSettings::SetSoundOn(true);
    null.renderer.recording = true;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    NullBackends null;
    null.platform.dataPath = "/tmp/brainsprouts-bench-schulte-memory-reaction";
    GameRun run;
    bench::StartGame(run, null, argc > 1 ? argv[1] : BRAINSPROUTS_CONTENT_DIR);

    int failures = 0;
    for (const char* scene : {"SchulteTableVeryHard", "MemoryVeryHard", "ReactionVeryHard"}) {
        Figures f;
        const int errorsBefore = Log::ErrorCount();
        if (!Measure(scene, null, f) || Log::ErrorCount() != errorsBefore) {
            std::fprintf(stderr, "%s did not load cleanly\n", scene);
            ++failures;
            continue;
        }
        std::printf("%s new round start time: %.3f ms\n", scene, f.roundStartMs);
        std::printf("%s new round start time, slowest: %.3f ms\n", scene, f.roundStartMaxMs);
        std::printf("%s frame CPU time mid-round: %.4f ms\n", scene, f.frameMs);
        std::printf("%s heap allocations per steady frame: %.4f 1/frame\n", scene, f.allocsPerFrame);
        std::printf("%s heap allocations per steady frame, sound off: %.4f 1/frame\n", scene, f.allocsPerFrameSoundOff);
    }
    run.Stop();
    return failures == 0 ? 0 : 1;
}
