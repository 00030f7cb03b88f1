// Frame times of the engine loop on the null backend while the remote configuration is being
// fetched from a local server that waits 5 s before answering, against the same frames with no
// request in flight. The request runs on the platform's worker thread, so the two should match;
// the goal is no frame more than 20 ms longer with the request than without it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/backend/null/null_backend.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"
#include "services/config_loader.h"
#include "tests/support/local_http_server.h"

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

// Some work per frame, so that the frames are not empty.
class Busy : public Component {
    BS_COMPONENT(Busy, Component)
public:
    void Update() override { GetSceneObject()->localEulerAngles.z += 0.5f; }
};
BS_REGISTER_COMPONENT(Busy);
void Busy::DescribeFields(TypeBuilder<Busy>&) {}

// Starts the download from inside a frame, as a screen would.
class Starter : public Component {
    BS_COMPONENT(Starter, Component)
public:
    bool start = false;
    void Update() override {
        if (start) ConfigLoader::Load();
        start = false;
    }
};
BS_REGISTER_COMPONENT(Starter);
void Starter::DescribeFields(TypeBuilder<Starter>&) {}

struct Stats {
    double mean = 0, p99 = 0, max = 0;
    size_t frames = 0;
};

Stats Measure(double seconds) {
    std::vector<double> ms;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        const auto t0 = Clock::now();
        Engine::RunFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    Stats s;
    s.frames = ms.size();
    for (double v : ms) s.mean += v;
    s.mean /= static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    s.p99 = ms[ms.size() * 99 / 100];
    s.max = ms.back();
    return s;
}

void Print(const char* name, const Stats& s) {
    std::printf("%s_frames: %zu\n", name, s.frames);
    std::printf("%s_frame_mean: %.4f ms\n", name, s.mean);
    std::printf("%s_frame_p99: %.4f ms\n", name, s.p99);
    std::printf("%s_frame_max: %.4f ms\n", name, s.max);
}

}  // namespace

int main() {
    Log::SetSink([](LogLevel, std::string_view) {});
    NullBackends null;
    null.renderer.recording = false;
    Prefs::Open("");
    Backends backends = null.Get();
    backends.http = nullptr;  // the real transfer, to a server on this machine
    Engine::Init(backends);
    for (int i = 0; i < 1000; ++i) CreateSceneObject("busy")->AddComponent<Busy>();
    auto* starter = CreateSceneObject("starter")->AddComponent<Starter>();

    bs::testing::LocalHttpServer server;
    server.Serve("/apps/org.brainsprouts.game.txt", {200, "WEBSITE = \"https://brainsprouts.example\"", 5.0});
    ConfigLoader::SetConfigWebsite(server.BaseUrl() + "/apps/");

    Measure(0.5);  // warm-up
    const Stats idle = Measure(3.0);
    starter->start = true;
    const Stats loading = Measure(3.0);
    const bool stillInFlight = !ConfigLoader::HasLoaded() && Http::InFlight() == 1;

    Print("without_request", idle);
    Print("request_in_flight", loading);
    std::printf("requests still in flight after measuring: %d count\n", stillInFlight ? 1 : 0);
    std::printf("max_frame_difference: %.4f ms (goal: under 20 ms)\n", loading.max - idle.max);

    server.Stop();
    Http::AbortAll();
    Engine::Shutdown();
    return 0;
}
