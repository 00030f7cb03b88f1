#include "app/game_run.h"

#include <filesystem>

#include "app/backends.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_state.h"
#include "engine/core/scene.h"
#include "engine/imgui/skin.h"
#include "engine/imgui/skin_file.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "framework/profiles.h"
#include "framework/progress_store.h"
#include "framework/screen_time.h"
#include "menus/tiled_autoscaled_bg.h"
#include "services/config_loader.h"
#include "services/kiosk_mode.h"
#include "services/screen_time_keeper.h"

namespace bs {

GameRun::GameRun() = default;

GameRun::~GameRun() {
    if (running_) Stop();
}

const Backends& GameRun::CurrentBackends() const { return Engine::Current(); }

// The game's class-wide values and the content registry as a new run finds them.
void GameRun::Reset() {
    AssetRegistry::Clear();
    RunState::ResetAll();
}

bool GameRun::OpenBackends(const RunOptions& o, std::string& error) {
    if (o.backends) return true;
    if (!o.makeBackends) {
        error = "the run has no backends";
        return false;
    }
    // The language files are read and checked while the window opens.
    L10n::ReadInBackground(AssetRegistry::ContentRoot() + "/languages");
    WindowRequest window;
    window.dataDir = o.dataDir;
    // Kiosk mode opens in full screen rather than showing a window first.
    window.kiosk = KioskMode::IsOn();
    // The first screen's backdrop is rasterised while the window opens.
    const std::string firstScene = o.firstScene;
    window.firstPictures = [firstScene](float w, float h) { return TiledAutoscaledBg::TilesOf(firstScene, w, h); };
    ownBackends_ = o.makeBackends(window, error);
    return ownBackends_ != nullptr;
}

// The parts go while their context is still the current one: a part that reaches for another
// as it goes finds it, or asserts, rather than using the process' own.
void GameRun::EndContext() {
    delete context_.release();
    RunContext::MakeCurrent(nullptr);
}

bool GameRun::Start(const RunOptions& o, std::string& error) {
    if (running_) Stop();
    context_ = std::make_unique<RunContext>();
    RunContext::MakeCurrent(context_.get());
    Reset();
    AssetRegistry::SetContentRoot(o.contentRoot);
    if (!o.configUrl.empty()) ConfigLoader::SetConfigWebsite(o.configUrl);
    Random::Seed(o.seed);
    if (!o.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.dataDir, ec);
        // A folder that can't be written is survived (the preferences keep trying); a name the
        // file system can't hold never will be one.
        if (ec == std::errc::filename_too_long) {
            error = "the data folder " + o.dataDir + " can't be used: " + ec.message();
            EndContext();
            return false;
        }
    }
    Prefs::Open(o.preferencesFile);
    // The children's list lives beside the first child's progress, and opens the progress of
    // the child who plays first.
    if (!o.progressFile.empty()) Profiles::Open(o.progressFile);
    // With nowhere to keep it, the progress still counts for the run, in memory: a child's
    // stars show until the game ends (the line saying they aren't kept came with the folder).
    else if (!o.keptAcrossRuns) Progress::Open("");
    Progress::SetKeptAcrossRuns(o.keptAcrossRuns);
    if (!o.screenTimeFile.empty()) ScreenTime::Open(o.screenTimeFile);
    RegisterSkinAssets();
    KioskMode::SetForRun(o.kiosk);
    if (!OpenBackends(o, error)) {
        Reset();
        EndContext();
        return false;
    }
    Backends b = o.backends ? *o.backends : ownBackends_->Get();
    if (o.script) {
        script_ = std::make_unique<ScriptRunner>(*o.script, b.input);
        b.input = script_.get();
    }
    Engine::Init(b);
    KioskMode::Apply();
    // After the engine so that the renderer hears of the start language.
    L10n::Init();
    if (!o.language.empty()) L10n::SetRunLanguage(o.language);
    // A missing first scene is logged by the scene manager; the run goes on with an empty one.
    if (!o.firstScene.empty()) SceneManager::LoadScene(o.firstScene);
    ScreenTimeKeeper::Ensure();
    frameLimit_ = o.frames;
    framesRun_ = 0;
    // A run of N frames ends after N frames, not at the first still screen's sleep.
    if (frameLimit_ > 0) Engine::SetIdleSleep(false);
    running_ = true;
    return true;
}

bool GameRun::Frame() {
    if (!Engine::StepFrame()) return false;
    if (script_) {
        script_->AfterFrame();
        if (script_->Finished()) return false;
    }
    return !(frameLimit_ > 0 && ++framesRun_ >= frameLimit_);
}

void GameRun::WaitForNextFrame() { Engine::PaceFrame(); }

int GameRun::Stop() {
    if (!running_) return 0;
    running_ = false;
    // The game can end before its script does (a quit button, back on the start screen): say
    // where, so that a caller can tell how far the script got.
    if (script_ && !script_->Finished()) Log::Info("the game quit during script line " + std::to_string(script_->CurrentLine()));
    const int code = script_ ? script_->ExitCode() : 0;
    Progress::Flush();  // the last won round must be on disk before the game ends
    ScreenTime::Flush();
    Engine::Shutdown();
    // Templates are scene objects: free them while the handle table still exists, not in the
    // static destructors, whose order is unspecified.
    Reset();
    script_.reset();
    ownBackends_.reset();
    EndContext();
    return code;
}

}  // namespace bs
