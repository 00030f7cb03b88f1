// Figures of the menus: the binary's start to its first drawn frame, start to a fully drawn start
// screen in one process (through the once-per-run window size screen), a tap on a minigame to
// that minigame's first frame, resident memory on the start screen and on each minigame scene,
// and the CPU the binary takes while it idles on the start screen with a real clock (a window,
// under xvfb-run when there is no display), and the first start of the menu music on SDL's dummy
// sound driver (what a scene with music adds to its load). Prints "name: value unit"; never fails on speed.
//
//   bench_menus [--taps]      --taps: only the start-up in this process and the taps
//
// The taps, on each minigame button of the selection screen (headless, 1280 x 800):
//   tap_to_first_frame_SCENE     a child's short tap, as bench_window makes it: the finger is
//                                held 30 ms while the frames go on at 60 a second, and the time
//                                counts from the release to the end of the minigame's first
//                                frame (the release is seen by the next frame, 3 ms later);
//   tap_back_to_back_to_first_frame_SCENE
//                                the press frame, then at once the release: no time to prepare
//                                anything while the finger is down; counted from the release;
//   ..._worst                    the slowest minigame of each;
//   without "warm_"              a first run: none of the minigame's pictures was rasterised
//                                before, in this process or on disk;
//   with "warm_"                 a later run: the pictures come from the raster cache on disk.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/imgui/skin.h"
#include "engine/imgui/skin_file.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"
#include "menus/gui_minigames_selection.h"
#include "menus/gui_start_screen.h"
#include "menus/tiled_autoscaled_bg.h"

extern char** environ;

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

// Taken during static initialisation: as near to the process start as the program can see.
const Clock::time_point kProcessStart = Clock::now();

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double VmRssMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

// The backend's input, plus events the benchmark pushes for the next frame.
class InjectedInput final : public IInputSource {
public:
    explicit InjectedInput(IInputSource* inner) : inner_(inner) {}
    void Poll(std::vector<InputEvent>& out) override {
        if (inner_) inner_->Poll(out);
        out.insert(out.end(), next_.begin(), next_.end());
        next_.clear();
    }
    void Push(InputEvent e) { next_.push_back(e); }

private:
    IInputSource* inner_;
    std::vector<InputEvent> next_;
};

struct ChildRun {
    double wallMs = -1;
    double cpuMs = -1;
    double peakRssMb = -1;
};

ChildRun RunChild(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    ChildRun run;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            run.wallMs = Ms(Clock::now() - start);
            run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
            run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

std::string FreshDataDir(const char* name) {
    const std::string dir = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void Press(InjectedInput& input, Vec2 p) {
    input.Push({InputEvent::Type::MouseMove, p, 0, Key::None});
    input.Push({InputEvent::Type::MouseDown, p, 0, Key::None});
}
void Release(InjectedInput& input, Vec2 p) { input.Push({InputEvent::Type::MouseUp, p, 0, Key::None}); }
Vec2 Centre(Rect r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// A tap of no length: the press frame, then the release for the next frame.
void Tap(InjectedInput& input, Rect r) {
    Press(input, Centre(r));
    Engine::RunFrame();
    Release(input, Centre(r));
}

// A child's short tap: the finger down for `held`, the frames meanwhile at the frame rate, as
// the loop runs them while a pointer is held. Returns when the release was made; the frame
// that sees it is the next one at the frame rate, which this waits for too.
Clock::time_point HeldTap(InjectedInput& input, Rect r, Clock::duration held) {
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto pressed = Clock::now();
    Press(input, Centre(r));
    auto frame = pressed;
    for (; frame < pressed + held; frame += step) {
        std::this_thread::sleep_until(frame);
        Engine::RunFrame();
    }
    std::this_thread::sleep_until(pressed + held);
    const auto released = Clock::now();
    Release(input, Centre(r));
    std::this_thread::sleep_until(frame);
    return released;
}

bool RunUntilScene(const std::string& name, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Engine::RunFrame();
        if (SceneManager::ActiveSceneName() == name) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool onlyTaps = argc > 1 && std::strcmp(argv[1], "--taps") == 0;
    const std::string binary = BRAINSPROUTS_BINARY;
    const Clock::time_point mainEntry = Clock::now();
    // Each scene alone, in a process of its own: the peak resident memory of a second of it.
    // First, while this process is still small: a spawned child starts from its parent's peak.
    std::vector<const char*> alone = {"StartScreen", "MinigamesSelection", "SchulteTableVeryHard", "MemoryVeryHard", "ReactionVeryHard",
                                      "CorrectionVeryHard", "RecallSubsetVeryHard", "DragIntoBucketsVeryHard", "RecallBucketsVeryHard"};
    if (onlyTaps) alone.clear();
    for (const char* scene : alone) {
        const ChildRun r = RunChild({binary, "--headless", "--size", "1280x800", "--scene", scene, "--frames", "60", "--data-dir",
                                     FreshDataDir("bs-bench-menus-5")});
        if (r.peakRssMb > 0) std::printf("peak_rss_alone_%s: %.1f MB\n", scene, r.peakRssMb);
    }
    // The in-process start-up below counts from here, plus what ran before main.
    const Clock::duration beforeMain = mainEntry - kProcessStart;
    const Clock::time_point startupBegin = Clock::now();

    // 1. In this process: start-up as the binary does it, to a start screen fully drawn.
    AssetRegistry::SetContentRoot(BRAINSPROUTS_CONTENT_OUT);
    const std::string data = FreshDataDir("bs-bench-menus-2");
    Prefs::Open(data + "/preferences.json");
    RegisterSkinAssets();
    SdlOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 800;
    o.audio = false;
    o.dataDir = data;
    o.cacheDir = FreshDataDir("bs-bench-menus-pictures");  // as the binary keeps rasters, from empty
    // As the binary does: the first screen's backdrop is rasterised while the backends start.
    for (const auto& [texture, rect] : TiledAutoscaledBg::TilesOf("StartScreen", 1280, 800)) o.firstPictures.push_back({texture, rect});
    std::string error;
    auto sdl = SdlBackends::Create(o, error);
    if (!sdl) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    Backends b = sdl->Get();
    InjectedInput input(b.input);
    b.input = &input;
    Engine::Init(b);
    L10n::Init();
    SceneManager::LoadScene("StartScreen");
    // To the first frame drawn: the start screen of a desktop run leaves at once for the window
    // sizes, and is not drawn.
    for (int i = 0; i < 10 && sdl->Renderer().FramesDrawn() == 0; ++i) Engine::RunFrame();
    const double firstStartFrame = Ms(beforeMain + (Clock::now() - startupBegin));
    // A desktop run shows the window sizes first; Escape goes back, as a user would.
    RunUntilScene("ResolutionSetup", 10);
    input.Push({InputEvent::Type::KeyDown, {}, 0, Key::Escape});
    RunUntilScene("StartScreen", 10);
    Engine::RunFrame();  // the start screen's first frame with all its controls
    std::printf("process_start_to_first_frame_in_process: %.1f ms\n", firstStartFrame);
    std::printf("process_start_to_start_screen_drawn_via_window_sizes: %.1f ms\n", Ms(beforeMain + (Clock::now() - startupBegin)));
    std::printf("rss_start_screen: %.1f MB\n", VmRssMb());

    // 2. A tap on each minigame button to that minigame's first drawn frame (the kinds of tap
    // and of run in the header): first with none of its pictures rasterised before (a first
    // run), then as in a later run, whose pictures come from the raster cache on disk.
    auto* start = FindObjectOfType<GUIStartScreen>();
    if (!start) return 1;
    Tap(input, start->rectStartBtn);
    RunUntilScene("MinigamesSelection", 10);
    Engine::RunFrame();
    double maxRss = 0;
    std::string maxRssScene;
    auto* menu = FindObjectOfType<GUIMinigamesSelection>();
    if (!menu) return 1;
    menu->SelectDifficulty(3);  // the largest scenes
    const int games = static_cast<int>(menu->games.size());
    struct Pass {
        const char* name;
        bool held, warm;
    };
    int coldPasses = 0;
    for (const Pass pass : {Pass{"tap_to_first_frame_", true, false}, Pass{"tap_back_to_back_to_first_frame_", false, false},
                            Pass{"tap_to_first_frame_warm_", true, true}, Pass{"tap_back_to_back_to_first_frame_warm_", false, true}}) {
        // A first run again: no picture in memory or on disk (the menu's are drawn again). A
        // folder of its own: the last one's writer may still be at work in it.
        if (!pass.warm && coldPasses++ > 0) {
            sdl->Renderer().SetRasterCache(FreshDataDir("bs-bench-menus-pictures-again"));
            sdl->Renderer().ForgetPictures();
            Engine::RunFrame();
        }
        double worstTap = 0;
        std::string worstTapScene;
        for (int n = 0; n < games; ++n) {
            menu = FindObjectOfType<GUIMinigamesSelection>();
            const std::string scene = menu->SceneNameFor(n);
            if (!SceneManager::SceneExists(scene)) {
                std::printf("%s%s: skipped (no scene yet)\n", pass.name, scene.c_str());
                continue;
            }
            if (menu->PageInFocus() != menu->PageOfButton(n)) {
                menu->FocusOnPage(menu->PageOfButton(n));
                Engine::RunFrame();
            }
            const Rect target = menu->RectOfButton(n);
            // A later run: this process forgets the pictures it drew (the menu's are drawn
            // again before the tap), so the minigame's come from the disk, where the first
            // run's end would have left all it rasterised.
            if (pass.warm) {
                sdl->Renderer().FlushRasterCache();
                sdl->Renderer().ForgetPictures();
                Engine::RunFrame();
            }
            Clock::time_point t0;
            if (pass.held) {
                t0 = HeldTap(input, target, std::chrono::milliseconds(30));
            } else {
                Tap(input, target);
                t0 = Clock::now();
            }
            // The frame of the release, the load, the new scene's first frame.
            const bool reached = RunUntilScene(scene, 10);
            Engine::RunFrame();
            const double ms = Ms(Clock::now() - t0);
            if (!reached) {
                std::printf("%s%s: not reached\n", pass.name, scene.c_str());
                continue;
            }
            std::printf("%s%s: %.1f ms\n", pass.name, scene.c_str(), ms);
            if (ms > worstTap) worstTap = ms, worstTapScene = scene;
            for (int i = 0; i < 60; ++i) Engine::RunFrame();
            if (coldPasses == 1 && !pass.warm) {
                const double rss = VmRssMb();
                std::printf("rss_after_visiting_%s: %.1f MB\n", scene.c_str(), rss);
                if (rss > maxRss) maxRss = rss, maxRssScene = scene;
            }
            SceneManager::LoadScene("MinigamesSelection");
            Engine::RunFrame();
        }
        std::printf("%sworst: %.1f ms (%s)\n", pass.name, worstTap, worstTapScene.c_str());
    }
    std::printf("rss_after_visiting_every_minigame: %.1f MB (last %s)\n", maxRss, maxRssScene.c_str());
    Engine::Shutdown();
    AssetRegistry::Clear();
    if (onlyTaps) return 0;

    // 3. The binary, from spawn to exit after its first frame (best of five).
    double firstFrame = 1e9;
    for (int i = 0; i < 5; ++i) {
        const ChildRun r = RunChild({binary, "--headless", "--frames", "1", "--data-dir", FreshDataDir("bs-bench-menus-1")});
        if (r.wallMs >= 0 && r.wallMs < firstFrame) firstFrame = r.wallMs;
    }
    std::printf("binary_start_to_first_frame_and_exit: %.1f ms\n", firstFrame);



    // 4. The menu music's first start, as the scene that plays it does at its load.
    {
        AssetRegistry::SetContentRoot(BRAINSPROUTS_CONTENT_OUT);
        SdlOptions ao;
        ao.headless = true;
        ao.width = 320;
        ao.height = 200;
        ao.dataDir = FreshDataDir("bs-bench-menus-6");
        std::string audioError;
        auto audio = SdlBackends::Create(ao, audioError);
        const AudioClip* music = AssetRegistry::Get<AudioClip>("music_menu");
        IAudioBackend* backend = audio ? audio->Get().audio : nullptr;
        if (music && backend) {
            const auto t0 = Clock::now();
            const uint32_t voice = backend->Play(music, 1, true);
            const double ms = Ms(Clock::now() - t0);
            if (voice != 0) std::printf("music_menu_first_play: %.1f ms (%.0f s clip)\n", ms, music->length);
            else std::printf("music_menu_first_play: skipped (no sound)\n");
            backend->Stop(voice);
        } else {
            std::printf("music_menu_first_play: skipped (no sound backend or clip)\n");
        }
        audio.reset();
        AssetRegistry::Clear();
    }

    // 5. Idle on the start screen with a real clock, in a window on an X server of its own when
    // there is no display: the CPU of a long idle run minus that of a short one, over the
    // difference of their wall times, so start-up does not count.
    pid_t xvfb = 0;
    if (!std::getenv("DISPLAY")) {
        std::vector<std::string> xargs = {"Xvfb", ":87", "-screen", "0", "1920x1080x24"};
        std::vector<char*> xv;
        for (auto& a : xargs) xv.push_back(a.data());
        xv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&xvfb, "Xvfb", &actions, nullptr, xv.data(), environ) == 0) {
            setenv("DISPLAY", ":87", 1);
            usleep(800000);
        } else {
            xvfb = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    auto idleRun = [&](double seconds) {
        const std::string script = FreshDataDir("bs-bench-menus-3") + "/idle.txt";
        {
            std::ofstream s(script);
            s << "wait 0.5\nkey escape\nwait 0.5\nexpect-scene StartScreen\nwait " << seconds << "\nquit\n";
        }
        return RunChild({binary, "--size", "1280x800", "--data-dir", FreshDataDir("bs-bench-menus-4"), "--script", script});
    };
    const ChildRun shortRun = idleRun(0.1), longRun = idleRun(5);
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    if (shortRun.wallMs < 0 || longRun.wallMs < 0) {
        std::printf("cpu_idle_start_screen: skipped (no window could be opened)\n");
    } else {
        const double share = (longRun.cpuMs - shortRun.cpuMs) / (longRun.wallMs - shortRun.wallMs);
        std::printf("cpu_idle_start_screen: %.0f%% of one core (60 frames a second, window 1280x800)\n", 100.0 * share);
    }
    return 0;
}
