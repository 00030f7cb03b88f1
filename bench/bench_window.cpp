// The binary as a user starts it: in a window on an X server of its own (Xvfb, 1280 x 800), one
// launch per screen. Per screen: launch to the first drawn frame and to a picture that stops
// changing (read from the server's frame buffer file), resident and anonymous memory after 5 s,
// and the CPU of the next 10 s of idling. Then a tap on the first minigame button of the
// selection screen (sent through XTest) to the minigame's first drawn frame, the start screen
// with the software renderer, a minute of Memory played with a tap every 1.5 s (the game's and
// the X server's CPU, the game's peak memory), and the size of a `cmake --install` of the
// binary's build folder.
// The runs share a picture cache folder of their own, as a user's launches do; the first launch
// and the tap are also measured with it emptied ("_cold": a first run after an install).
//
//   bench_window [BINARY] [--quick] [--play] [--sizes] [--tour]
//
// BINARY defaults to the build's own; another build's binary (an older one, for a before and
// after) works as long as it takes the same flags. --quick measures CPU over 3 s instead of 10,
// and plays Memory for 15 s instead of 60. --play measures only the minute of Memory. --sizes
// measures only the start at four screen sizes (1280 x 800 to 3840 x 2160). --tour measures only
// the peak memory of a long session (the tour with its minigames three times over, once with
// --quick), headless and in a window.
// Prints "name: value unit"; never fails on speed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/game_run.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "menus/gui_minigames_selection.h"
#include "minigames/game_memory.h"

// After the engine headers: Xlib defines macros (None, Bool) that clash with engine names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1280, kHeight = 800;
// A picture unchanged this long counts as still.
constexpr double kStillSeconds = 1.5;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
void Sleep(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, bool quiet) {
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (const auto& e : extraEnv) envStore.push_back(e);
    std::vector<char*> env, argv;
    for (auto& e : envStore) env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> a = args;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        Sleep(0.01);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The X server's screen as Xvfb keeps it in its frame buffer file (an XWD image).
class FrameBuffer {
public:
    bool Open(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0) return false;
        struct stat st {};
        fstat(fd, &st);
        size_ = static_cast<size_t>(st.st_size);
        base_ = static_cast<const uint8_t*>(mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0));
        close(fd);
        if (base_ == MAP_FAILED) return false;
        auto field = [&](int i) {
            const uint8_t* p = base_ + i * 4;
            return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
        };
        const uint32_t headerSize = field(0), bytesPerLine = field(12), height = field(5), ncolors = field(19);
        pixels_ = base_ + headerSize + ncolors * 12;
        bytes_ = static_cast<size_t>(bytesPerLine) * height;
        return pixels_ + bytes_ <= base_ + size_;
    }
    ~FrameBuffer() {
        if (base_ && base_ != MAP_FAILED) munmap(const_cast<uint8_t*>(base_), size_);
    }
    uint64_t Hash() const {
        uint64_t h = 1469598103934665603ull;
        const auto* w = reinterpret_cast<const uint64_t*>(pixels_);
        for (size_t i = 0; i < bytes_ / 8; ++i) h = (h ^ w[i]) * 1099511628211ull;
        return h;
    }
    // All pixels one colour: nothing drawn yet (a bare root window or a just-mapped window).
    bool Uniform() const {
        const auto* p = reinterpret_cast<const uint32_t*>(pixels_);
        const uint32_t first = p[0] & 0xffffff;
        for (size_t i = 0; i < bytes_ / 4; i += 7)
            if ((p[i] & 0xffffff) != first) return false;
        return true;
    }
    std::vector<uint8_t> Copy() const { return {pixels_, pixels_ + bytes_}; }
    static size_t Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t n = 0;
        const auto* pa = reinterpret_cast<const uint32_t*>(a.data());
        const auto* pb = reinterpret_cast<const uint32_t*>(b.data());
        for (size_t i = 0; i < a.size() / 4 && i < b.size() / 4; ++i) n += (pa[i] & 0xffffff) != (pb[i] & 0xffffff);
        return n;
    }

private:
    const uint8_t* base_ = nullptr;
    const uint8_t* pixels_ = nullptr;
    size_t size_ = 0, bytes_ = 0;
};

struct ProcFigures {
    double rssMb = -1, anonMb = -1;
};
ProcFigures Memory(pid_t pid) {
    ProcFigures f;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) f.rssMb = std::atof(line.c_str() + 6) / 1024.0;
        if (line.rfind("RssAnon:", 0) == 0) f.anonMb = std::atof(line.c_str() + 8) / 1024.0;
    }
    return f;
}
// User plus system CPU seconds of a process and all its threads, in clock ticks (10 ms).
double TickCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the name (which may hold spaces): state is the 3rd, utime the 14th.
    const char* p = std::strrchr(all.c_str(), ')');
    if (!p) return -1;
    unsigned long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
// Time on a CPU of each live thread, in nanoseconds (the scheduler's own account), by thread id.
std::vector<std::pair<long, double>> ThreadCpuSeconds(pid_t pid) {
    std::vector<std::pair<long, double>> threads;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(e.path() / "schedstat");
        double ns = -1;
        if (in >> ns) threads.emplace_back(std::atol(e.path().filename().c_str()), ns / 1e9);
    }
    return threads;
}
// CPU seconds a process takes over a span. A tick is 10 ms, a tenth of a percent of a core over
// ten seconds: too coarse for an idle screen, so the threads' own times are added up instead. A
// thread that ends within the span takes its time with it; the ticks then tell the larger truth.
struct CpuSpan {
    pid_t pid = 0;
    double ticks0 = 0;
    std::vector<std::pair<long, double>> threads0;
    void Begin(pid_t p) {
        pid = p;
        ticks0 = TickCpuSeconds(pid);
        threads0 = ThreadCpuSeconds(pid);
    }
    double End() const {
        double precise = 0;
        for (const auto& [tid, seconds] : ThreadCpuSeconds(pid)) {
            double before = 0;  // a thread begun within the span
            for (const auto& [tid0, seconds0] : threads0)
                if (tid0 == tid) before = seconds0;
            precise += seconds - before;
        }
        const double ticks = TickCpuSeconds(pid) - ticks0;
        const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        return ticks > precise + 2 * tick ? ticks : precise;
    }
};

// Watches the screen from `since` until the picture has been still for kStillSeconds or
// `limit` seconds have passed. Times are seconds since `since`.
struct Watch {
    double firstDrawn = -1;
    double lastChange = -1;
    bool still = false;
    bool ended = false;  // the process ended meanwhile, with this wait status
    int status = 0;
};
Watch WatchScreen(const FrameBuffer& fb, Clock::time_point since, double limit, pid_t pid) {
    Watch w;
    uint64_t last = fb.Hash();
    Clock::time_point lastChange = Clock::now();
    while (Seconds(Clock::now() - since) < limit) {
        if (pid > 0 && waitpid(pid, &w.status, WNOHANG) == pid) {
            w.ended = true;
            break;
        }
        const uint64_t h = fb.Hash();
        const auto now = Clock::now();
        if (h != last) {
            last = h;
            lastChange = now;
            if (w.firstDrawn >= 0 || !fb.Uniform()) w.lastChange = Seconds(now - since);
        }
        if (w.firstDrawn < 0 && !fb.Uniform()) w.firstDrawn = Seconds(now - since);
        if (w.firstDrawn >= 0 && Seconds(now - lastChange) >= kStillSeconds) {
            w.still = true;
            break;
        }
        Sleep(0.001);
    }
    return w;
}

// Named by the process too: two benchmarks at once (two build folders) keep apart.
std::string FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

struct Server {
    pid_t pid = 0;
    std::string display;
    std::string fbPath;
};
Server StartXvfb(int width = kWidth, int height = kHeight) {
    Server s;
    const std::string dir = FreshDir("bs-bench-window-fb");
    for (int n = 91; n < 99; ++n) {
        // snprintf: gcc 12 warns wrongly on short string concatenations here.
        char socket[64], lock[64], name[16];
        std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", n);
        std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
        std::snprintf(name, sizeof name, ":%d", n);
        if (fs::exists(socket) || fs::exists(lock)) continue;
        s.display = name;
        s.pid = Spawn({"Xvfb", s.display, "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24", "-fbdir", dir,
                       "-nolisten", "tcp"},
                      {}, true);
        s.fbPath = dir + "/Xvfb_screen0";
        for (int i = 0; i < 1000 && s.pid > 0; ++i) {
            // The frame buffer file is made first and sized after: a large screen's takes a while.
            std::error_code ec;
            if (fs::exists(socket) && fs::file_size(s.fbPath, ec) >= static_cast<uintmax_t>(width) * static_cast<uintmax_t>(height) * 4 && !ec) return s;
            Sleep(0.01);
        }
        Stop(s.pid);
        s.pid = 0;
    }
    return s;
}

void Click(Display* d, int x, int y) {
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    Sleep(0.03);  // a child's short tap
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}
void PressEscape(Display* d) {
    const KeyCode k = XKeysymToKeycode(d, XStringToKeysym("Escape"));
    XTestFakeKeyEvent(d, k, True, CurrentTime);
    XTestFakeKeyEvent(d, k, False, CurrentTime);
    XSync(d, False);
}

// Reads the layout of `scene` at the window's size, as the game lays it out on the null
// backend: `read` looks at the scene after a few frames. Each look is a run of its own, so that
// the second finds nothing of the first (the templates, and the pointers kept to them, go with
// the run that loaded them).
template <class Read>
void ReadLayout(const char* scene, Read&& read) {
    const std::string data = FreshDir("bs-bench-window-layout");
    bs::NullBackends null;
    null.renderer.SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    null.renderer.recording = false;
    null.platform.dataPath = data;
    bs::RunOptions options;
    options.contentRoot = bs::AssetRegistry::ContentRoot();
    options.preferencesFile = data + "/preferences.json";
    options.firstScene = scene;
    options.backends = null.Get();
    bs::GameRun run;
    std::string error;
    if (!run.Start(options, error)) {
        std::printf("layout of %s: the game did not start (%s)\n", scene, error.c_str());
        return;
    }
    for (int i = 0; i < 10 && run.Frame(); ++i) run.WaitForNextFrame();
    read();
    run.Stop();
}

// The first minigame button of the selection screen at the window's size.
bool FirstMinigameButton(float& x, float& y, std::string& scene) {
    bool found = false;
    ReadLayout("MinigamesSelection", [&] {
        if (auto* menu = bs::FindObjectOfType<GUIMinigamesSelection>()) {
            const bs::Rect r = menu->RectOfButton(0);
            x = r.x + r.width * 0.5f;
            y = r.y + r.height * 0.5f;
            scene = menu->SceneNameFor(0);
            found = true;
        }
    });
    return found;
}

// Where the Memory scene's cards stand in the window (X's pixels, from the top).
std::vector<std::pair<int, int>> MemoryCards(const char* scene) {
    std::vector<std::pair<int, int>> cards;
    ReadLayout(scene, [&] {
        auto* game = bs::FindObjectOfType<GameMemory>();
        const bs::Camera* camera = bs::Camera::Main();
        if (game && camera)
            for (const auto& card : game->Cards())
                if (card) {
                    const bs::Vec3 p = camera->WorldToScreenPoint(card->GetSceneObject()->Position());
                    cards.emplace_back(static_cast<int>(p.x), kHeight - static_cast<int>(p.y));
                }
    });
    return cards;
}

long PeakRssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The start of the game at each screen size, on an X server of that size, with a window as
// large: the first drawn frame and the resident memory after 5 s (medians of a few launches,
// after one that fills the picture cache), and the peak. What grows with the pixels shows here.
void MeasureSizes(const std::string& binary) {
    static constexpr std::pair<int, int> kSizes[] = {{1280, 800}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
    constexpr int kLaunches = 3;
    for (const auto& [w, h] : kSizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        Server x = StartXvfb(w, h);
        FrameBuffer fb;
        if (x.pid <= 0 || !fb.Open(x.fbPath)) {
            std::printf("size_%s: skipped (Xvfb can't start)\n", size.c_str());
            Stop(x.pid);
            continue;
        }
        const std::string cache = FreshDir("bs-bench-window-cache");
        const std::vector<std::string> env = {"DISPLAY=" + x.display, "XDG_CACHE_HOME=" + cache};
        std::vector<double> first, rss, peak;
        for (int i = 0; i <= kLaunches; ++i) {
            Sleep(0.3);
            const auto t0 = Clock::now();
            const pid_t pid = Spawn({binary, "--size", size, "--scene", "StartScreen", "--data-dir", FreshDir("bs-bench-window-data")}, env, true);
            const Watch watch = WatchScreen(fb, t0, 8, pid);
            const double wait = 5 - Seconds(Clock::now() - t0);
            if (wait > 0) Sleep(wait);
            // The first launch rasterises for the cache; the others read it back.
            if (i > 0 && watch.firstDrawn >= 0) {
                first.push_back(watch.firstDrawn * 1000);
                rss.push_back(Memory(pid).rssMb);
                peak.push_back(static_cast<double>(PeakRssKb(pid)) / 1024.0);
            }
            Stop(pid);
        }
        if (first.empty()) std::printf("size_%s: no frame drawn\n", size.c_str());
        else {
            std::printf("size_%s_first_frame: %.0f ms\n", size.c_str(), Median(first));
            std::printf("size_%s_rss_after_5s: %.1f MB\n", size.c_str(), Median(rss));
            std::printf("size_%s_peak_rss: %.1f MB\n", size.c_str(), Median(peak));
        }
        Stop(x.pid);
        std::error_code ec;
        fs::remove_all(cache, ec);
    }
}

// A long session: the tour's minigames played `rounds` times over, between its start and its
// end, as a script of its own.
std::string LongTourScript(int rounds) {
    std::ifstream in(std::string(BRAINSPROUTS_SOURCE_DIR) + "/tools/scripts/tour.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    size_t from = lines.size(), to = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("# The seven minigames", 0) == 0) from = i;
        if (lines[i].rfind("# Back to the start screen", 0) == 0) to = i;
    }
    if (from >= to) return "";
    std::string script;
    auto add = [&](size_t a, size_t b) {
        for (size_t i = a; i < b; ++i) script += lines[i] + "\n";
    };
    add(0, from);
    for (int r = 0; r < rounds; ++r) add(from, to);
    add(to, lines.size());
    const std::string path = FreshDir("bs-bench-window-tour") + "/long_tour.txt";
    std::ofstream(path) << script;
    return path;
}

// The peak resident memory of the long tour run to its end, headless and in a window on the same
// X server: the two should be close (a headless run has no window picture, but the same
// pictures and frames).
void MeasureLongTour(const std::string& binary, int rounds) {
    const std::string script = LongTourScript(rounds);
    if (script.empty()) {
        std::printf("long_tour: skipped (no tour script)\n");
        return;
    }
    Server x = StartXvfb();
    if (x.pid <= 0) {
        std::printf("long_tour: skipped (Xvfb can't start)\n");
        return;
    }
    for (const bool headless : {true, false}) {
        const std::string dir = FreshDir(headless ? "bs-bench-window-tour-headless" : "bs-bench-window-tour-window");
        std::vector<std::string> args = {binary, "--data-dir", dir + "/data", "--script", script};
        if (headless) args.insert(args.begin() + 1, "--headless");
        // Screenshots go to the working folder: the run's own.
        const fs::path cwd = fs::current_path();
        fs::current_path(dir);
        const auto t0 = Clock::now();
        const pid_t pid = Spawn(args, {"DISPLAY=" + x.display, "XDG_CACHE_HOME=" + dir + "/cache", "LANG=en_US.UTF-8"}, true);
        fs::current_path(cwd);
        int status = 0;
        struct rusage usage {};
        const bool ran = pid > 0 && wait4(pid, &status, 0, &usage) == pid;
        const char* how = headless ? "headless" : "window";
        if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::printf("long_tour_%s: failed (exit status %d)\n", how, ran && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        else
            std::printf("long_tour_%s_peak_rss: %.1f MB (the minigames %d times over, %.0f s)\n", how, static_cast<double>(usage.ru_maxrss) / 1024.0,
                        rounds, Seconds(Clock::now() - t0));
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Stop(x.pid);
}

struct ScreenRun {
    const char* name;   // as printed
    const char* scene;  // --scene
    bool escapeFirst;   // a desktop launch shows the window sizes first: leave them with Escape
};

}  // namespace

int main(int argc, char** argv) {
    std::string binary = BRAINSPROUTS_BINARY;
    double cpuSeconds = 10, playSeconds = 60;
    bool onlyPlay = false, onlySizes = false, onlyTour = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quick") cpuSeconds = 3, playSeconds = 15;
        else if (a == "--play") onlyPlay = true;
        else if (a == "--sizes") onlySizes = true;
        else if (a == "--tour") onlyTour = true;
        else binary = fs::absolute(a).string();
    }
    const std::string buildDir = fs::path(binary).parent_path().string();
    bs::AssetRegistry::SetContentRoot(buildDir + "/content");
    std::printf("binary: %s\n", binary.c_str());
    if (onlySizes) {
        MeasureSizes(binary);
        return 0;
    }
    if (onlyTour) {
        MeasureLongTour(binary, cpuSeconds < 10 ? 1 : 3);
        return 0;
    }

    Server x = StartXvfb();
    if (x.pid <= 0) {
        std::printf("window figures: skipped (Xvfb can't start)\n");
        return 0;
    }
    FrameBuffer fb;
    Display* display = nullptr;
    if (!fb.Open(x.fbPath) || !(display = XOpenDisplay(x.display.c_str()))) {
        std::printf("window figures: skipped (the X server can't be read)\n");
        Stop(x.pid);
        return 0;
    }
    // Rasterised pictures are kept in a cache folder of the benchmark's own, as a user's runs
    // keep theirs: a launch after the first reads them back. "_cold" runs empty it first.
    const std::string pictureCache = FreshDir("bs-bench-window-cache");
    const std::vector<std::string> env = {"DISPLAY=" + x.display, "XDG_CACHE_HOME=" + pictureCache};
    auto emptyCache = [&] {
        std::error_code ec;
        fs::remove_all(pictureCache, ec);
        fs::create_directories(pictureCache, ec);
    };
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);

    auto launch = [&](const char* scene, const std::vector<std::string>& moreEnv) {
        std::vector<std::string> e = env;
        e.insert(e.end(), moreEnv.begin(), moreEnv.end());
        return Spawn({binary, "--size", size, "--scene", scene, "--data-dir", FreshDir("bs-bench-window-data")}, e, true);
    };
    auto measure = [&](const ScreenRun& s, const std::string& label, const std::vector<std::string>& moreEnv) {
        Sleep(0.3);  // the screen of the last run is gone
        const auto t0 = Clock::now();
        const pid_t pid = launch(s.scene, moreEnv);
        Watch w = WatchScreen(fb, t0, 8, pid);
        if (w.firstDrawn < 0) {
            std::printf("%s: no frame drawn\n", label.c_str());
            Stop(pid);
            return;
        }
        // The start screen comes after the sizes screen: its times count from the Escape.
        const char* from = "launch";
        if (s.escapeFirst) {
            PressEscape(display);
            const auto t1 = Clock::now();
            w = WatchScreen(fb, t1, 8, pid);
            from = "escape";
            w.firstDrawn = w.lastChange;
        }
        if (!s.escapeFirst) std::printf("%s_%s_to_first_frame: %.0f ms\n", label.c_str(), from, w.firstDrawn * 1000);
        std::printf("%s_%s_to_still_screen: %.0f ms%s\n", label.c_str(), from, w.lastChange * 1000, w.still ? "" : " (still changing)");
        const double wait = 5 - Seconds(Clock::now() - t0);
        if (wait > 0) Sleep(wait);
        const ProcFigures m = Memory(pid);
        std::printf("%s_rss_after_5s: %.1f MB\n", label.c_str(), m.rssMb);
        std::printf("%s_anon_rss_after_5s: %.1f MB\n", label.c_str(), m.anonMb);
        CpuSpan game, server;
        game.Begin(pid);
        server.Begin(x.pid);
        const auto c0 = Clock::now();
        Sleep(cpuSeconds);
        const double wall = Seconds(Clock::now() - c0);
        const double cpu = game.End(), xcpu = server.End();
        std::printf("%s_idle_cpu: %.3f %% of a core (X server %.3f %%)\n", label.c_str(), 100 * cpu / wall, 100 * xcpu / wall);
        Stop(pid);
    };

    const ScreenRun screens[] = {
        {"first_launch", "StartScreen", false},         {"start_screen", "StartScreen", true},
        {"window_sizes", "ResolutionSetup", false},
        {"selection", "MinigamesSelection", false},     {"language", "LanguageSetup", false},
        {"schulte_table", "SchulteTable", false},       {"memory", "Memory", false},
    };
    if (!onlyPlay) {
        emptyCache();
        measure(screens[0], "first_launch_cold", {});
        for (const ScreenRun& s : screens) measure(s, s.name, {});
        measure(screens[1], "start_screen_software", {"SDL_RENDER_DRIVER=software"});
    }

    // A tap on the first minigame button to that minigame's first frame: the first picture
    // that looks more like the minigame once it is still than like the selection screen.
    float bx = 0, by = 0;
    std::string game;
    auto tapToMinigame = [&](const char* label, bool cold) {
        if (cold) emptyCache();
        Sleep(0.3);
        const auto t0 = Clock::now();
        const pid_t pid = launch("MinigamesSelection", {});
        const Watch w = WatchScreen(fb, t0, 8, pid);
        const std::vector<uint8_t> before = fb.Copy();
        struct Shot {
            double at;
            std::vector<uint8_t> pixels;
        };
        std::vector<Shot> shots;
        Click(display, static_cast<int>(bx), static_cast<int>(by));
        const auto tap = Clock::now();  // the release
        uint64_t last = fb.Hash();
        auto lastChange = tap;
        while (Seconds(Clock::now() - tap) < 5 && Seconds(Clock::now() - lastChange) < kStillSeconds) {
            const uint64_t h = fb.Hash();
            if (h != last) {
                last = h;
                lastChange = Clock::now();
                if (shots.size() < 40) shots.push_back({Seconds(lastChange - tap), fb.Copy()});
            }
            Sleep(0.0005);
        }
        const std::vector<uint8_t> after = fb.Copy();
        double firstFrame = -1;
        for (const Shot& s : shots) {
            if (FrameBuffer::Differing(s.pixels, after) < FrameBuffer::Differing(s.pixels, before)) {
                firstFrame = s.at;
                break;
            }
        }
        if (w.firstDrawn < 0 || firstFrame < 0) std::printf("%s: not reached (%s)\n", label, game.c_str());
        else std::printf("%s: %.0f ms (%s)\n", label, firstFrame * 1000, game.c_str());
        Stop(pid);
    };
    // A child playing Memory: a tap on the next card every 1.5 s (a pair found now and then,
    // most turned back after a second), the CPU of the game and of the X server over that
    // span, and the game's peak resident memory.
    auto playMemory = [&] {
        const std::vector<std::pair<int, int>> cards = MemoryCards("Memory");
        if (cards.empty()) {
            std::printf("memory_play: skipped (no cards)\n");
            return;
        }
        // On a loaded machine the first launch (its pictures all rasterised) can take long: the
        // play waits for the scene to be drawn and still, up to two minutes, and a game that
        // ended before drawing is started once more, with its exit said.
        pid_t pid = 0;
        Watch w;
        for (int attempt = 0; attempt < 2 && w.firstDrawn < 0; ++attempt) {
            Sleep(0.3);
            const auto t0 = Clock::now();
            pid = launch("Memory", {});
            w = WatchScreen(fb, t0, 120, pid);
            if (w.firstDrawn >= 0) break;
            if (w.ended)
                std::printf("memory_play: the game ended before drawing (%s %d)\n", WIFSIGNALED(w.status) ? "signal" : "exit status",
                            WIFSIGNALED(w.status) ? WTERMSIG(w.status) : WEXITSTATUS(w.status));
            else Stop(pid);
        }
        if (w.firstDrawn < 0) {
            std::printf("memory_play: no frame drawn in 120 s\n");
            return;
        }
        CpuSpan gameCpu, server;
        gameCpu.Begin(pid);
        server.Begin(x.pid);
        const auto c0 = Clock::now();
        for (size_t tap = 0; Seconds(Clock::now() - c0) < playSeconds; ++tap) {
            const auto [cx, cy] = cards[tap % cards.size()];
            Click(display, cx, cy);
            std::this_thread::sleep_until(c0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.5 * static_cast<double>(tap + 1))));
        }
        const double wall = Seconds(Clock::now() - c0);
        const double cpu = gameCpu.End(), xcpu = server.End();
        std::printf("memory_play_cpu: %.3f %% of a core\n", 100 * cpu / wall);
        std::printf("memory_play_x_server_cpu: %.3f %% of a core\n", 100 * xcpu / wall);
        std::printf("memory_play_peak_rss: %.1f MB\n", static_cast<double>(PeakRssKb(pid)) / 1024.0);
        Stop(pid);
    };
    playMemory();

    if (onlyPlay) {
        // Nothing more: the taps and the install are measured in a full run.
    } else if (!FirstMinigameButton(bx, by, game)) {
        std::printf("tap_to_minigame_first_frame: skipped (no minigame button)\n");
    } else {
        // First with the minigame's pictures never rasterised before, then in a later run.
        tapToMinigame("tap_to_minigame_first_frame_cold", true);
        tapToMinigame("tap_to_minigame_first_frame", false);
    }
    XCloseDisplay(display);
    Stop(x.pid);
    if (onlyPlay) return 0;

    // The installed size: du of a fresh `cmake --install` prefix.
    const std::string prefix = FreshDir("bs-bench-window-prefix");
    const pid_t install = Spawn({"cmake", "--install", buildDir, "--prefix", prefix}, {}, true);
    int status = 1;
    if (install > 0) waitpid(install, &status, 0);
    if (install <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("installed_size: skipped (cmake --install failed)\n");
    } else {
        uintmax_t bytes = 0;
        for (const auto& e : fs::recursive_directory_iterator(prefix))
            if (e.is_regular_file() && !e.is_symlink()) bytes += e.file_size();
        std::printf("installed_size: %.1f MB\n", static_cast<double>(bytes) / 1e6);
    }
    fs::remove_all(prefix);
    std::error_code ec;
    for (const char* dir : {"bs-bench-window-fb", "bs-bench-window-data", "bs-bench-window-layout", "bs-bench-window-cache"})
        fs::remove_all(fs::temp_directory_path() / (std::string(dir) + "-" + std::to_string(getpid())), ec);
    return 0;
}
