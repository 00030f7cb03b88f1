// Every file the game reads or writes replaced by something that is no plain file of its kind:
// a FIFO, a link to /dev/zero, a folder, a link to nothing, a sparse file of 5 GiB, a file
// nobody may read. For each, the game starts, plays a round and quits within 5 s, and one
// line names the file. Each case is a run of the binary on a content folder of links to the
// build's content, with its own data and cache folders.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// From the start screen into a Schulte table, a round won with the cheat key, and back.
constexpr const char* kScript =
    "wait 0.5\nexpect-scene ResolutionSetup\nkey escape\nwait 0.5\nexpect-scene StartScreen\n"
    "tap c 162\nwait 0.5\nexpect-scene MinigamesSelection\ntap c-178 c-41\nwait 2.2\n"
    "key w\nwait 2.5\nkey escape\nwait 0.5\n";

enum class Kind { Fifo, DevZero, Folder, Dangling, Sparse, Unreadable };
constexpr Kind kKinds[] = {Kind::Fifo, Kind::DevZero, Kind::Folder, Kind::Dangling, Kind::Sparse, Kind::Unreadable};
const char* KindName(Kind k) {
    static const char* names[] = {"Fifo", "LinkToDevZero", "Folder", "DanglingLink", "Sparse5GiB", "Unreadable"};
    return names[static_cast<int>(k)];
}

// Where a file stands: in the data folder, the picture cache (the largest entry a first run
// left) or the content folder.
enum class Place { Data, Cache, Content };
struct Target {
    const char* name;  // for the test's name
    Place place;
    const char* path;  // under its folder; unused for the cache
};
const Target kTargets[] = {
    {"Preferences", Place::Data, "preferences.json"},
    {"Progress", Place::Data, "progress.json"},
    {"Profiles", Place::Data, "profiles.json"},
    {"PlayTime", Place::Data, "play_time.json"},
    {"PictureCacheEntry", Place::Cache, ""},
    {"LanguageFile", Place::Content, "languages/DE.json"},
    {"Scene", Place::Content, "scenes/SchulteTableEasy.json"},
    {"Template", Place::Content, "templates/TileBg.json"},
    {"Skin", Place::Content, "skins/Skin.json"},
    {"SpriteManifest", Place::Content, "sprites/numbers/manifest.json"},
    {"Picture", Place::Content, "textures/backgrounds/bg_beach.svg"},
    {"Sound", Place::Content, "sounds/victory.wav"},
    {"Voice", Place::Content, "sounds/voices/EN/STR_INSTR_SCHULTE_TABLE.opus"},
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

// Five seconds, on a machine with a core to spare. A test machine running many tests at once
// (or a sanitizer build) is slower by as much; the faults this catches hang for good, so the
// bound still tells them.
double SecondsAllowed() {
    double seconds = 5;
#if defined(__SANITIZE_ADDRESS__)
    seconds *= 5;
#endif
    double load = 0;
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (::getloadavg(&load, 1) == 1 && cores > 0 && load > static_cast<double>(cores)) seconds *= load / static_cast<double>(cores);
    return seconds;
}

struct GameRun {
    int exitCode = -1;
    double seconds = 0;
    std::string output;
};

// Runs the game on `root`'s folders, killed after 20 s. As root, without the two capabilities
// that let root read any file, so that a file of mode 000 is unreadable as for a child's user.
GameRun RunGame(const fs::path& root) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        if (::geteuid() == 0)
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
        const std::string content = "BRAINSPROUTS_CONTENT=" + (root / "content").string(), home = "HOME=" + (root / "home").string(),
                          cache = "XDG_CACHE_HOME=" + (root / "cache").string(), data = (root / "data").string(),
                          script = (root / "script.txt").string();
        const char* env[] = {content.c_str(), home.c_str(), cache.c_str(), "LANG=C.UTF-8", "SDL_AUDIODRIVER=dummy", nullptr};
        const char* args[] = {BRAINSPROUTS_BINARY, "--headless", "--data-dir", data.c_str(), "--script", script.c_str(), nullptr};
        ::execve(BRAINSPROUTS_BINARY, const_cast<char**>(args), const_cast<char**>(env));
        ::_exit(127);
    }
    ::close(out[1]);
    GameRun r;
    char buffer[4096];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const int left = 20000 - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        if (left <= 0 || ::poll(&p, 1, left) <= 0) {
            ::kill(pid, SIGKILL);
            r.output += "\n(killed after 20 s)";
            break;
        }
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        r.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// A copy of the build's content made of links, so that one file can be swapped.
void LinkContent(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path at = to / fs::relative(it->path(), from);
        if (it->is_directory()) fs::create_directories(at);
        else fs::create_symlink(it->path(), at);
    }
}

std::vector<std::string> ProblemLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < output.size()) {
        const size_t end = std::min(output.find('\n', at), output.size());
        const std::string line = output.substr(at, end - at);
        if (line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

std::string Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Replace(const fs::path& p, Kind kind, const fs::path& root) {
    // What a plain file there would hold: the unreadable one keeps it.
    const std::string kept = fs::exists(p) ? Contents(p) : std::string("{}");
    std::error_code ec;
    fs::remove(p, ec);
    fs::create_directories(p.parent_path());
    switch (kind) {
        case Kind::Fifo: ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); break;
        case Kind::DevZero: fs::create_symlink("/dev/zero", p); break;
        case Kind::Folder: fs::create_directory(p); break;
        case Kind::Dangling: fs::create_symlink(root / "nowhere", p); break;
        case Kind::Sparse:
            std::ofstream(p).close();
            fs::resize_file(p, 5ull << 30);
            break;
        case Kind::Unreadable:
            std::ofstream(p, std::ios::binary) << kept;
            fs::permissions(p, fs::perms::none);
            break;
    }
}

class SpecialFile : public ::testing::TestWithParam<std::tuple<Target, Kind>> {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("brainsprouts-special-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "home");
        LinkContent(BRAINSPROUTS_CONTENT_DIR, root / "content");
        std::ofstream(root / "script.txt") << kScript;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_P(SpecialFile, TheGamePlaysAndQuitsInFiveSecondsWithOneLineNamingIt) {
    const auto& [target, kind] = GetParam();
    fs::path file;
    if (target.place == Place::Cache) {
        // A first run leaves the rasters; the largest is the first backdrop.
        const GameRun warm = RunGame(root);
        ASSERT_EQ(warm.exitCode, 0) << warm.output;
        uintmax_t largest = 0;
        for (const auto& e : fs::directory_iterator(root / "cache" / "brainsprouts" / "pictures"))
            if (e.path().extension() == ".raster" && e.file_size() > largest) {
                largest = e.file_size();
                file = e.path();
            }
        ASSERT_FALSE(file.empty()) << "the first run kept no raster";
        fs::remove_all(root / "data");
    } else {
        file = (target.place == Place::Data ? root / "data" : root / "content") / target.path;
    }
    Replace(file, kind, root);
    const GameRun r = RunGame(root);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_LT(r.seconds, SecondsAllowed()) << r.output;
    // One line names the file; what could not be built without it may say so too (a scene's
    // field naming the template that is missing), but not name the file again.
    const std::string name = file.filename().string();
    size_t naming = 0;
    for (const std::string& line : ProblemLines(r.output)) naming += line.find(name) != std::string::npos;
    EXPECT_EQ(naming, 1u) << r.output;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Target, Kind>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + KindName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryFile, SpecialFile, ::testing::Combine(::testing::ValuesIn(kTargets), ::testing::ValuesIn(kKinds)),
                         CaseName);

}  // namespace
