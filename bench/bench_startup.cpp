// Where the start in a window goes: the steps the binary takes to its first drawn frame, each
// timed in this process (a window on the display, or on an Xvfb of its own when there is none).
// Run once with an empty picture cache (a first start after an install) and once more with the
// cache the first run left ("warm_"), each in a process of its own.
//
//   bench_startup
//
// Prints "name: value unit"; never fails on speed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/imgui/skin.h"
#include "engine/imgui/skin_file.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"
#include "menus/tiled_autoscaled_bg.h"

extern char** environ;

using namespace bs;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// Taken during static initialisation: as near to the process start as the program can see.
const Clock::time_point kProcessStart = Clock::now();

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// One start, as the binary makes it, each step timed.
int MeasureOneStart(const std::string& prefix, const std::string& cacheDir) {
    const Clock::time_point mainEntry = Clock::now();
    auto step = [last = mainEntry](const std::string& name) mutable {
        const Clock::time_point now = Clock::now();
        return std::pair<std::string, double>{name, Ms(now - std::exchange(last, now))};
    };
    std::vector<std::pair<std::string, double>> steps;
    steps.push_back({"before_main", Ms(mainEntry - kProcessStart)});

    AssetRegistry::SetContentRoot(BRAINSPROUTS_CONTENT_OUT);
    const std::string data = FreshDir("bs-bench-startup-data");
    Prefs::Open(data + "/preferences.json");
    RegisterSkinAssets();
    steps.push_back(step("preferences_and_skin"));

    SdlOptions o;
    o.width = 1280;
    o.height = 800;
    o.dataDir = data;
    o.cacheDir = cacheDir;
    // As the binary does: the first screen's backdrop is rasterised while the window opens.
    for (const auto& [texture, rect] : TiledAutoscaledBg::TilesOf("StartScreen", 1280, 800)) o.firstPictures.push_back({texture, rect});
    steps.push_back(step("first_backdrop_lookup"));
    std::string error;
    auto sdl = SdlBackends::Create(o, error);
    if (!sdl) {
        std::printf("%sstartup: skipped (%s)\n", prefix.c_str(), error.c_str());
        return 0;
    }
    steps.push_back(step("window_and_renderer"));

    Engine::Init(sdl->Get());
    L10n::Init();
    steps.push_back(step("engine_and_languages"));

    // The first text opens its face: fontconfig's lookup and the font file.
    TextStyleSpec style;
    style.fontSize = 32;
    sdl->Renderer().MeasureText(style, "Play", 0);
    steps.push_back(step("first_font"));

    SceneManager::LoadScene("StartScreen");
    steps.push_back(step("first_scene_load"));

    const uint64_t pictures = sdl->Renderer().SpriteRasterisations();
    // To the first frame drawn: a first scene that leaves at once (the window sizes of a
    // desktop run) is not drawn, the one it leaves for is.
    for (int i = 0; i < 10 && sdl->Renderer().FramesDrawn() == 0; ++i) Engine::RunFrame();
    steps.push_back(step("first_frame"));
    const uint64_t rasterised = sdl->Renderer().SpriteRasterisations() - pictures;

    double total = 0;
    for (const auto& [name, ms] : steps) {
        std::printf("%sstartup_%s: %.1f ms\n", prefix.c_str(), name.c_str(), ms);
        total += ms;
    }
    std::printf("%sstartup_pictures_in_first_frame: %llu pictures\n", prefix.c_str(), static_cast<unsigned long long>(rasterised));
    std::printf("%sstartup_process_start_to_first_frame: %.1f ms\n", prefix.c_str(), total);
    std::printf("%sstartup_renderer: %s\n", prefix.c_str(), sdl->Renderer().DriverName());
    Engine::Shutdown();
    AssetRegistry::Clear();
    sdl.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}

pid_t Spawn(const std::vector<std::string>& args, bool quiet) {
    std::vector<std::string> a = args;
    std::vector<char*> argv;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    // A child: one start, then out.
    if (argc == 4 && std::strcmp(argv[1], "--one-start") == 0) return MeasureOneStart(argv[2], argv[3]);

    pid_t xvfb = 0;
    if (!std::getenv("DISPLAY")) {
        xvfb = Spawn({"Xvfb", ":86", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, true);
        if (xvfb <= 0) {
            std::printf("startup: skipped (no display and Xvfb can't start)\n");
            return 0;
        }
        setenv("DISPLAY", ":86", 1);
        for (int i = 0; i < 300 && !fs::exists("/tmp/.X11-unix/X86"); ++i) usleep(10000);
    }
    const std::string cache = FreshDir("bs-bench-startup-cache");
    const std::string self = fs::canonical("/proc/self/exe").string();
    for (const char* prefix : {"", "warm_"}) {
        const pid_t child = Spawn({self, "--one-start", prefix, cache}, true);
        int status = 0;
        if (child > 0) waitpid(child, &status, 0);
        std::fflush(stdout);
    }
    fs::remove_all(cache);
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return 0;
}
