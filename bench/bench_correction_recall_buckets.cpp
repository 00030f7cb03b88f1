// The correction task, recall subset, drag into buckets and recall buckets at VeryHard on the
// null backend: the time a new round takes to set up, the CPU time of a frame while a finger
// drags across the screen (a picture, in the bucket games), and the heap allocations of steady
// frames, idle and during that drag.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/null_game.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "gui/gui_utils.h"
#include "minigames/game_correction_task.h"
#include "minigames/game_drag_into_buckets.h"
#include "minigames/game_recall_buckets.h"
#include "minigames/game_recall_subset.h"

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

// Reaches the protected round set-up through a pointer to Game's member, which is legal where
// a cast to a derived type would not be.
struct RoundAccess : Game {
    static constexpr auto kStartNewRound = &RoundAccess::StartNewRound;
};

Vec2 PixelOf(Vec3 world) {
    const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
    return {p.x, static_cast<float>(Screen::Height()) - p.y};
}

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

void RunFrames(int n) {
    for (int i = 0; i < n; ++i) Engine::RunFrame();
}

void Measure(NullBackends& null, const char* label, const std::string& scene) {
    if (!SceneManager::LoadScene(scene)) {
        std::printf("%s: scene %s did not load\n", label, scene.c_str());
        return;
    }
    RunFrames(3);
    Game* game = FindObjectOfType<Game>();
    Vec3 from{-1.2f, -0.6f, 0}, to{1.2f, 0.6f, 0};
    auto* d = FindObjectOfType<GameDragIntoBuckets>();

    // New rounds: the set-up alone, a frame between them so that the old pieces go.
    const int rounds = 50;
    double roundMs = 0, worstRoundMs = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto t = Clock::now();
        (game->*RoundAccess::kStartNewRound)();
        const double ms = Ms(t);
        roundMs += ms;
        if (ms > worstRoundMs) worstRoundMs = ms;
        RunFrames(1);
    }
    RunFrames(10);

    if (dynamic_cast<GameRecallBuckets*>(d)) {
        // Into the recall step, where pictures can be dragged.
        const Rect next = GUIUtils::MakeRect(-52, -52, 48, 48);
        const Vec2 p{next.x + next.width / 2, next.y + next.height / 2};
        null.input.MouseMove(p);
        null.input.MouseDown(p);
        RunFrames(1);
        null.input.MouseUp(p);
        RunFrames(3);
    }
    if (d) {
        from = d->Sprites().front()->GetSceneObject()->Position();
        to = d->buckets.back()->GetSceneObject()->Position();
    }

    // Idle steady frames.
    const int frames = 300;
    long long before = bench::allocations;
    RunFrames(frames);
    const double idleAllocs = static_cast<double>(bench::allocations - before) / frames;

    // A drag that goes on for `frames` frames, back and forth.
    const Vec2 a = PixelOf(from), b = PixelOf(to);
    null.input.MouseMove(a);
    null.input.MouseDown(a);
    RunFrames(1);
    for (int i = 0; i < 5; ++i) {  // past the tap circle, so the drag is under way
        null.input.MouseMove(a + (b - a) * (0.01f * static_cast<float>(i + 1)));
        RunFrames(1);
    }
    before = bench::allocations;
    const auto dragStart = Clock::now();
    for (int i = 0; i < frames; ++i) {
        const float k = static_cast<float>(i % 100) / 100.0f;
        null.input.MouseMove(a + (b - a) * (i / 100 % 2 ? 1 - k : k));
        Engine::RunFrame();
    }
    const double dragMs = Ms(dragStart) / frames;
    const bool pictureDragged = d && d->DraggedSprite();
    const double dragAllocs = static_cast<double>(bench::allocations - before) / frames;
    null.input.MouseUp(b);
    RunFrames(2);

    // One figure a line: "name: value unit". Goals: a new round under 2 ms, a frame under 1 ms,
    // no allocation in a steady frame.
    std::printf("%s new round time: %.3f ms\n", label, roundMs / rounds);
    std::printf("%s new round time, slowest: %.3f ms\n", label, worstRoundMs);
    std::printf("%s frame CPU time during a drag: %.4f ms\n", label, dragMs);
    if (d) std::printf("%s pictures under the finger during the drag: %d count\n", label, pictureDragged ? 1 : 0);
    std::printf("%s heap allocations per steady frame, idle: %.2f 1/frame\n", label, idleAllocs);
    std::printf("%s heap allocations per steady frame, during a drag: %.2f 1/frame\n", label, dragAllocs);
}

}  // namespace

int main() {
    NullBackends null;
    null.renderer.recording = false;
    null.renderer.SetScreenSize({1280, 800});
    GameRun run;
    bench::StartGame(run, null, BRAINSPROUTS_CONTENT_DIR);
    Measure(null, "correction", "CorrectionVeryHard");
    Measure(null, "recall subset", "RecallSubsetVeryHard");
    Measure(null, "drag into buckets", "DragIntoBucketsVeryHard");
    Measure(null, "recall buckets", "RecallBucketsVeryHard");
    if (Log::ErrorCount() != 0) std::printf("errors logged: %d\n", Log::ErrorCount());
    run.Stop();
    return 0;
}
