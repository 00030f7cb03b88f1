// The engine loop on the null backend: frames per second of a scene of 1,000 objects with two
// components each (an update, a late update and a running routine each), heap allocations per
// steady frame, and the time to load a scene file of 1,000 objects.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench/alloc_counter.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

// Half of the load on each object: Update does plain arithmetic, while the routine begun in Start
// waits on a timer beside it. The two share no state, so the frame loop and the routine scheduler
// are both exercised.
class Spinner : public Component {
    BS_COMPONENT(Spinner, Component)
public:
    float speed = 90;
    // A fixed 0.016 stands in for the frame time, so the work and the result depend on the number
    // of frames and not on how fast they run: at speed 90 the angle grows by 1.44 a frame.
    void Update() override { GetSceneObject()->localEulerAngles.z += speed * 0.016f; }
    void Start() override { StartRoutine(Pulse()); }
    Routine Pulse() {
        for (;;) {
            co_await WaitForSeconds(0.25f);
            ++pulses;
        }
    }
    int pulses = 0;
};
BS_REGISTER_COMPONENT(Spinner);
void Spinner::DescribeFields(TypeBuilder<Spinner>& t) { t.Field("speed", &Spinner::speed); }

// Reads through a Ref what Spinner wrote, so a steady frame also pays for resolving a reference
// between components. The result of get() is tested before use, so a follower without a leader
// leaves its position alone.
class Follower : public Component {
    BS_COMPONENT(Follower, Component)
public:
    Ref<Spinner> leader;
    void LateUpdate() override {
        if (Spinner* s = leader.get()) GetSceneObject()->localPosition.x = s->GetSceneObject()->localEulerAngles.z * 0.001f;
    }
    void Start() override { StartRoutine(Idle()); }
    Routine Idle() {
        for (;;) co_await WaitForSeconds(1.0f);
    }
};
BS_REGISTER_COMPONENT(Follower);
void Follower::DescribeFields(TypeBuilder<Follower>& t) { t.Field("leader", &Follower::leader); }

// Lays the objects out in rows of 40 and makes each Follower name its own object as leader. Object
// 41 is "o41" at (0.05, 0.05) with speed (41 % 7 + 1) * 10 = 70. The returned folder is the
// content root, with the scene below it in scenes/.
std::string WriteSceneFile(const std::string& dir, int count) {
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream out(dir + "/scenes/Bench.json");
    out << "{\"objects\": [\n";
    for (int i = 0; i < count; ++i) {
        out << "{\"name\": \"o" << i << "\", \"position\": [" << (i % 40) * 0.05 << ", " << (i / 40) * 0.05
            << ", 0], \"components\": [{\"type\": \"Spinner\", \"speed\": " << (i % 7 + 1) * 10
            << "}, {\"type\": \"Follower\", \"leader\": \"o" << i << "\"}]}" << (i + 1 < count ? ",\n" : "\n");
    }
    out << "]}\n";
    return dir;
}

}  // namespace

int main() {
    const std::string dir = WriteSceneFile((std::filesystem::temp_directory_path() / "brainsprouts-bench").string(), 1000);
    AssetRegistry::SetContentRoot(dir);
    NullBackends null;
    null.renderer.recording = false;
    Engine::Init(null.Get());

    // Loading the file: parse, build, and wake 1,000 objects.
    const auto loadStart = Clock::now();
    const bool loaded = SceneManager::LoadScene("Bench");
    const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
    // Logged errors count as failure too: a scene that loaded only in part would give flattering
    // figures.
    if (!loaded || Log::ErrorCount() != 0) {
        std::fprintf(stderr, "the benchmark scene did not load cleanly\n");
        return 1;
    }

    for (int i = 0; i < 120; ++i) Engine::RunFrame();  // warm up: starts, routines, caches

    const int frames = getenv("BENCH_FRAMES") ? atoi(getenv("BENCH_FRAMES")) : 20000;
    // Read before the clock starts and again before anything is printed, so the difference covers
    // the frame loop and not the output.
    const long long allocBefore = bench::allocations.load();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) Engine::RunFrame();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long long allocs = bench::allocations.load() - allocBefore;

    std::printf("scene load time of 1000 objects: %.2f ms\n", loadMs);
    std::printf("frames per second of 1000 objects with 2 components: %.0f 1/s\n", frames / seconds);
    std::printf("heap allocations per steady frame: %.3f 1/frame\n", static_cast<double>(allocs) / frames);
    Engine::Shutdown();
    return 0;
}
