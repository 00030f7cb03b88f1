// One run of the game: it owns the engine's life, the backends it opened, the preferences, the
// progress store, the localisation and the game's class-wide state. Start, Frame and Stop are
// the whole of a run; the binary, the test fixtures, the benchmarks and a browser's frame
// callback all drive it the same way, and every Start begins as a new run finds the game.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/function.h"
#include "engine/core/run_context.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/script_runner.h"

namespace bs {

class AppBackends;
struct WindowRequest;

// Opens the backends of a run that has none of its own: nullptr and `error` filled when none
// can start (app/backends.h).
using BackendMaker = std::function<std::unique_ptr<AppBackends>(const WindowRequest& window, std::string& error)>;

struct RunOptions {
    std::string contentRoot;
    // Created when missing; the platform's data folder of the backends a run opens.
    std::string dataDir;
    // Empty: the preferences live in memory, and the progress store stays closed (records
    // nothing) unless the files aren't kept (then it records in memory).
    std::string preferencesFile;
    std::string progressFile;
    // Empty: the children's play time is kept in memory only.
    std::string screenTimeFile;
    // False when the platform has nowhere to keep the files: the parents' page says so.
    bool keptAcrossRuns = true;
    unsigned long long seed = 0;
    std::string firstScene;  // empty: none is loaded
    std::string language;    // a shipped language code for this run only; empty: the start rule
    std::string configUrl;   // empty: the built-in address
    bool kiosk = false;
    // Input steps that wrap the backends' input; the run ends when they do.
    std::optional<std::vector<ScriptStep>> script;
    long long frames = 0;  // above 0: the run ends after that many frames, none of them idle
    // Backends the caller owns and keeps alive for the run (tests, benchmarks); without them
    // `makeBackends` opens the run's own while the language files are read.
    std::optional<Backends> backends;
    BackendMaker makeBackends;
};

class GameRun {
public:
    GameRun();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // False, with one line in `error`, when the run can't start (no backends, a data folder no
    // file system can hold); nothing is left running then.
    bool Start(const RunOptions& options, std::string& error);
    // One frame and nothing more: it never waits. False once the run is over (quit asked, the
    // script finished, the frame count reached); the caller then calls Stop.
    bool Frame();
    // Paces a loop that owns its thread, as the frame decided: a still screen sleeps in the
    // event wait until input or the next due time, a busy one waits for the next frame's time.
    // A host that is called back for every frame (a browser) does not call it.
    void WaitForNextFrame();
    // Writes what must be on disk, ends the engine and closes the backends. The exit code: 0, or
    // the script's when it failed.
    int Stop();

    bool Running() const { return running_; }
    const Backends& CurrentBackends() const;

private:
    void Reset();
    void EndContext();
    bool OpenBackends(const RunOptions& options, std::string& error);

    bool running_ = false;
    // Everything the run changes; made at the start, so that a run begins as it is declared.
    std::unique_ptr<RunContext> context_;
    std::unique_ptr<AppBackends> ownBackends_;
    std::unique_ptr<ScriptRunner> script_;
    long long frameLimit_ = 0;
    long long framesRun_ = 0;
};

}  // namespace bs
