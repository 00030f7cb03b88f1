// Brain Sprouts: the command line, then one run started, framed and stopped.
#include <cstdio>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/backends.h"
#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/user_folders.h"
#include "app/game_run.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/l10n/localization.h"
#include "localization/language_utils.h"

namespace fs = std::filesystem;
using namespace bs;

namespace {

std::string FindContentRoot() {
    if (const char* env = std::getenv("BRAINSPROUTS_CONTENT")) return env;
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (!ec) {
        // The build tree keeps content beside the binary; an installed layout under share/.
        for (const fs::path& candidate : {exe.parent_path() / "content", exe.parent_path().parent_path() / "share" / "brainsprouts" / "content"})
            if (fs::exists(candidate / "scenes", ec)) return candidate.string();
    }
    return "content";
}

// "" when there is no folder to keep the data in: it lives for the run only, said in one line.
std::string DataDir(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    const UserFolders folders = FindUserFolders();
    if (!folders.note.empty()) Log::Warning(folders.note);
    return folders.data;
}

void TuneAllocator() {
#ifdef M_MMAP_THRESHOLD
    // Pictures are rasterised into large buffers on worker threads. With the default, the
    // allocator raises its threshold after the first such buffer is freed and keeps the later
    // ones in per-thread heaps for good; a fixed threshold gives every buffer back when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

int ListScenes() {
    for (const auto& name : SceneManager::ListScenes()) std::printf("%s\n", name.c_str());
    return 0;
}

int ListLanguages(const std::vector<std::string>& shipped) {
    for (const std::string& code : shipped) {
        const LanguageExtData* row = LanguageUtils::Languages().Find(code);
        std::printf("%s\t%s\n", code.c_str(), row ? row->IndigenousName().c_str() : code.c_str());
    }
    return 0;
}

// --lang as a shipped code; false, with the list of codes printed, when none matches.
bool ResolveLanguage(const Options& options, const std::vector<std::string>& shipped, std::string& code) {
    if (options.language.empty()) return true;
    code = L10n::ResolveLanguageName(options.language, shipped);
    if (!code.empty()) return true;
    std::fputs(CommandLineErrorText(UnknownLanguageError(options.language, shipped)).c_str(), stderr);
    return false;
}

// False, with the reason printed, when the script can't be read or has a bad line.
bool ReadScript(const std::string& file, std::vector<ScriptStep>& steps) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "brainsprouts: the script %s can't be read\n", file.c_str());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    ScriptParseResult parsed = ParseScript(ss.str(), file);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "brainsprouts: %s\n", parsed.error.c_str());
        return false;
    }
    steps = std::move(parsed.steps);
    return true;
}

void FillRunOptions(const Options& options, RunOptions& run) {
    run.dataDir = DataDir(options);
    run.preferencesFile = run.dataDir.empty() ? "" : run.dataDir + "/preferences.json";
    run.progressFile = run.dataDir.empty() ? "" : run.dataDir + "/progress.json";
    run.screenTimeFile = run.dataDir.empty() ? "" : run.dataDir + "/play_time.json";
    run.keptAcrossRuns = !run.dataDir.empty();
    run.seed = options.hasSeed ? options.seed : static_cast<unsigned long long>(std::time(nullptr));
    run.firstScene = options.scene;
    run.configUrl = options.configUrl;
    run.kiosk = options.kiosk;
    run.frames = options.frames;
    run.makeBackends = [options](const WindowRequest& window, std::string& error) { return CreateBackendsFor(options, window, error); };
}

// The command line into the run's options: -1 when the run is to start, else the exit code
// of a run that ends before it (a listing, a bad flag, no display).
int Prepare(int argc, char** argv, RunOptions& run) {
    Options options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fputs(CommandLineErrorText(error).c_str(), stderr);
        return kCommandLineExitCode;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(VersionText(BRAINSPROUTS_VERSION).c_str(), stdout);
        return 0;
    }
    run.contentRoot = FindContentRoot();
    AssetRegistry::SetContentRoot(run.contentRoot);
    if (options.listScenes) return ListScenes();
    if (const std::string bad = UnknownSceneError(options.scene, SceneManager::SceneExists(options.scene)); !bad.empty()) {
        std::fputs(CommandLineErrorText(bad).c_str(), stderr);
        return kCommandLineExitCode;
    }
    const std::vector<std::string> shipped = L10n::LanguageFilesIn(run.contentRoot + "/languages");
    if (options.listLanguages) return ListLanguages(shipped);
    if (!ResolveLanguage(options, shipped, run.language)) return kCommandLineExitCode;
    if (const std::string noDisplay =
            NoDisplayError(options, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"));
        !noDisplay.empty()) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        return 1;
    }
    if (!options.scriptFile.empty() && !ReadScript(options.scriptFile, run.script.emplace())) return 2;
    FillRunOptions(options, run);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    TuneAllocator();
    RunOptions options;
    if (const int code = Prepare(argc, argv, options); code >= 0) return code;
    auto run = std::make_unique<GameRun>();
    std::string error;
    if (!run->Start(options, error)) {
        Log::Error(error);
        return 1;
    }
    return RunFrames(std::move(run));
}
