// What a preference change costs the main thread (it hands the text to the writer thread; the
// fsync and rename happen there), what that write itself costs, and how long quitting takes
// with requests waiting on a server that never answers (goal: well under 100 ms).
// Frame times while a request waits: bench_services.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "tests/support/local_http_server.h"

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    Log::SetSink([](LogLevel, std::string_view) {});
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench-faults." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "preferences.json").string();

    // A change a frame, as a child toggling sound and music would make.
    Prefs::Open(path);
    std::vector<double> mainThread;
    for (int i = 0; i < 200; ++i) {
        const auto t0 = Clock::now();
        Prefs::SetInt("sound", i % 2);
        Prefs::SaveIfDirty();
        mainThread.push_back(Ms(Clock::now() - t0));
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    Prefs::Flush();
    std::vector<double> write;
    for (int i = 0; i < 50; ++i) {
        std::string error;
        const auto t0 = Clock::now();
        WriteFileAtomically(path, "{\n  \"music\": 1,\n  \"sound\": " + std::to_string(i % 2) + "\n}\n", error);
        write.push_back(Ms(Clock::now() - t0));
    }
    std::printf("preference change on the main thread, median: %.4f ms\n", Median(mainThread));
    std::printf("preference change on the main thread, worst: %.4f ms\n", *std::max_element(mainThread.begin(), mainThread.end()));
    std::printf("atomic preference write on the writer thread, median: %.3f ms\n", Median(write));
    std::printf("atomic preference write on the writer thread, worst: %.3f ms\n", *std::max_element(write.begin(), write.end()));
    Prefs::Open("");

    // Quit with four requests waiting, started 150 ms apart.
    std::vector<double> quits;
    for (int round = 0; round < 5; ++round) {
        bs::testing::LocalHttpServer server;
        server.Serve("/wait", {200, "never", 60});
        std::vector<std::shared_ptr<HttpRequest>> requests;
        for (int i = 0; i < 4; ++i) {
            requests.push_back(Http::Get(server.BaseUrl() + "/wait", 0));
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        const auto t0 = Clock::now();
        Http::AbortAll();
        quits.push_back(Ms(Clock::now() - t0));
    }
    std::printf("quit with 4 requests in flight, median: %.3f ms\n", Median(quits));
    std::printf("quit with 4 requests in flight, worst: %.3f ms\n", *std::max_element(quits.begin(), quits.end()));
    std::filesystem::remove_all(dir);
    return 0;
}
