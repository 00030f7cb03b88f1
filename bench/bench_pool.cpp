// The cost of the object pool against plain copies: 1,000 objects taken and given back,
// against 1,000 copies made and destroyed (with the end-of-frame destruction they cause).
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/backend/null/null_backend.h"
#include "engine/core/content_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "util/scene_objects_pool.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kRounds = 20;

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A template like a small effect: a root with two children, each with a sprite.
constexpr const char* kTemplate = R"({"objects": [
  {"name": "Effect", "scale": [2, 2, 1], "components": [{"type": "KitSprite"}]},
  {"name": "Glow", "parent": "Effect", "components": [{"type": "KitSprite"}]},
  {"name": "Spark", "parent": "Effect", "position": [0.5, 0, 0], "components": [{"type": "KitSprite"}]}
]})";

}  // namespace

int main() {
    bs::Log::SetSink([](bs::LogLevel, std::string_view) {});
    bs::NullBackends null;
    null.renderer.recording = false;
    bs::Engine::Init(null.Get());
    bs::LoadedObjects loaded = bs::ContentLoader::LoadText(kTemplate, "bench template", bs::ObjectHome::Template);
    if (!loaded.ok || loaded.objects.empty()) {
        std::fprintf(stderr, "error: the bench template did not load\n");
        return 1;
    }
    const bs::SceneObject* templ = loaded.objects.front().get();
    if (bs::Log::ErrorCount() != 0 || templ->Components().empty()) {
        std::fprintf(stderr, "error: the bench template loaded with errors\n");
        return 1;
    }
    bs::SceneObject* items[kObjects];

    // Plain copies: make 1,000, destroy them, let the frame end free them.
    double plainBest = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < kObjects; ++i) items[i] = bs::Instantiate(templ, {float(i), 0, 0}, {});
        for (int i = 0; i < kObjects; ++i) bs::Destroy(items[i]);
        bs::Engine::RunFrame();
        plainBest = std::min(plainBest, MicrosSince(start));
    }

    // The pool, filled once: take 1,000 and give them back.
    const auto fillStart = Clock::now();
    SceneObjectsPool::PreallocateObjectInstances(templ, kObjects);
    const double fill = MicrosSince(fillStart);
    double poolBest = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < kObjects; ++i) items[i] = SceneObjectsPool::GetObjectInstance(templ, {float(i), 0, 0}, {});
        for (int i = 0; i < kObjects; ++i) SceneObjectsPool::FreeInstance(items[i]);
        bs::Engine::RunFrame();
        poolBest = std::min(poolBest, MicrosSince(start));
    }
    SceneObjectsPool::Drain();
    bs::Engine::RunFrame();
    bs::Engine::Shutdown();

    std::printf("instantiate_destroy_1000: %.0f us\n", plainBest);
    std::printf("pool_get_free_1000: %.0f us\n", poolBest);
    std::printf("pool_preallocate_1000: %.0f us\n", fill);
    std::printf("instantiate_destroy_per_object: %.0f ns\n", plainBest * 1000 / kObjects);
    std::printf("pool_get_free_per_object: %.0f ns\n", poolBest * 1000 / kObjects);
    std::printf("pool_speedup: %.2f x\n", plainBest / poolBest);
    return 0;
}
