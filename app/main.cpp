// Brain Sprouts: flags, backend choice and the frame loop.
#include <cstdio>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/backends.h"
#include "app/command_line.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/imgui/skin.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/script_runner.h"
#include "framework/progress_store.h"
#include "localization/language_utils.h"
#include "menus/tiled_autoscaled_bg.h"
#include "services/config_loader.h"
#include "services/kiosk_mode.h"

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

std::string DataDir(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/brainsprouts";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/brainsprouts";
    return ".brainsprouts";
}

}  // namespace

int main(int argc, char** argv) {
#ifdef M_MMAP_THRESHOLD
    // Pictures are rasterised into large buffers on worker threads. With the default, the
    // allocator raises its threshold after the first such buffer is freed and keeps the later
    // ones in per-thread heaps for good; a fixed threshold gives every buffer back when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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
    AssetRegistry::SetContentRoot(FindContentRoot());
    if (options.listScenes) {
        for (const auto& name : SceneManager::ListScenes()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (const std::string bad = UnknownSceneError(options.scene, SceneManager::SceneExists(options.scene)); !bad.empty()) {
        std::fputs(CommandLineErrorText(bad).c_str(), stderr);
        return kCommandLineExitCode;
    }
    const std::vector<std::string> shipped = L10n::LanguageFilesIn(AssetRegistry::ContentRoot() + "/languages");
    if (options.listLanguages) {
        for (const std::string& code : shipped) {
            const LanguageExtData* row = LanguageUtils::Languages().Find(code);
            std::printf("%s\t%s\n", code.c_str(), row ? row->IndigenousName().c_str() : code.c_str());
        }
        return 0;
    }
    std::string runLanguage;
    if (!options.language.empty()) {
        runLanguage = L10n::ResolveLanguageName(options.language, shipped);
        if (runLanguage.empty()) {
            std::fputs(CommandLineErrorText(UnknownLanguageError(options.language, shipped)).c_str(), stderr);
            return kCommandLineExitCode;
        }
    }
    if (const std::string noDisplay =
            NoDisplayError(options, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"));
        !noDisplay.empty()) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        return 1;
    }

    // The language files are read and checked while the window opens.
    L10n::ReadInBackground(AssetRegistry::ContentRoot() + "/languages");

    std::vector<ScriptStep> steps;
    if (!options.scriptFile.empty()) {
        std::ifstream in(options.scriptFile);
        if (!in) {
            std::fprintf(stderr, "brainsprouts: the script %s can't be read\n", options.scriptFile.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        ScriptParseResult parsed = ParseScript(ss.str(), options.scriptFile);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "brainsprouts: %s\n", parsed.error.c_str());
            return 2;
        }
        steps = std::move(parsed.steps);
    }

    if (!options.configUrl.empty()) ConfigLoader::SetConfigWebsite(options.configUrl);
    Random::Seed(options.hasSeed ? options.seed : static_cast<unsigned long long>(std::time(nullptr)));
    const std::string dataDir = DataDir(options);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // A folder that can't be written is survived (the preferences keep trying); a name the file
    // system can't hold never will be one.
    if (ec == std::errc::filename_too_long) {
        Log::Error("the data folder " + dataDir + " can't be used: " + ec.message());
        return 1;
    }
    Prefs::Open(dataDir + "/preferences.json");
    Progress::Open(dataDir + "/progress.json");
    RegisterSkinAssets();

    ApplyRememberedWindow(options);
    KioskMode::SetForRun(options.kiosk);
    // Kiosk mode opens in full screen rather than showing a window first.
    if (KioskMode::IsOn()) options.fullscreen = true;
    // The first screen's backdrop is rasterised while the window opens.
    const std::string firstScene = options.scene;
    auto backends = CreateBackends(
        options, dataDir, [&firstScene](float w, float h) { return TiledAutoscaledBg::TilesOf(firstScene, w, h); }, error);
    if (!backends) {
        Log::Error(error);
        return 1;
    }
    Backends b = backends->Get();
    std::unique_ptr<ScriptRunner> script;
    if (!options.scriptFile.empty()) {
        script = std::make_unique<ScriptRunner>(std::move(steps), b.input);
        b.input = script.get();
    }
    Engine::Init(b);
    KioskMode::Apply();
    // After the engine so that the renderer hears of the start language.
    L10n::Init();
    if (!runLanguage.empty()) L10n::SetRunLanguage(runLanguage);
    // A missing first scene is logged by the scene manager; the run goes on with an empty one.
    SceneManager::LoadScene(options.scene);
    // A run of N frames ends after N frames, not at the first still screen's sleep.
    if (options.frames) Engine::SetIdleSleep(false);

    long long frames = 0;
    while (Engine::RunFrame()) {
        if (script) {
            script->AfterFrame();
            if (script->Finished()) break;
        }
        if (options.frames && ++frames >= options.frames) break;
    }
    // The game can end before its script does (a quit button, back on the start screen): say
    // where, so that a caller can tell how far the script got.
    if (script && !script->Finished())
        Log::Info("the game quit during script line " + std::to_string(script->CurrentLine()));
    const int code = script ? script->ExitCode() : 0;
    Progress::Flush();  // the last won round must be on disk before the game ends
    Engine::Shutdown();
    // Templates are scene objects: free them while the handle table still exists, not in the
    // static destructors, whose order is unspecified.
    AssetRegistry::Clear();
    return code;
}
