// A test fixture that runs the real engine loop on the null backend with the build's content.
// Every test is a run of its own, started and stopped as the binary does it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/game_run.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/log.h"

namespace bs {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // How this fixture's run starts: a subclass changes what it needs before the start.
    virtual void ChooseRunOptions(RunOptions& options) { (void)options; }
    // The options this test's run started with (as ChooseRunOptions left them).
    const RunOptions& StartOptions() const { return runOptions_; }

    // Runs `count` frames (1/60 s each on the virtual clock).
    void RunFrames(int count = 1);
    void RunSeconds(double seconds);
    // Loads a scene file from the content folder at once.
    bool LoadScene(const std::string& name);
    // A press and release at a screen pixel (origin top left), spread over frames as a child's tap.
    void Tap(Vec2 pixel);
    void PressKey(Key key);
    // A writable folder of this test, emptied at set-up.
    std::string TempDir() const { return tempDir_; }

    NullBackends null;
    LogCapture log;
    GameRun run;

private:
    std::string tempDir_;
    RunOptions runOptions_;
};

// The build's content folder.
std::string TestContentRoot();
// An empty folder of the running test's own, named after the test and this process: the same
// test run twice at once (ctest beside the binary's twice-shuffled run, or two build folders)
// never shares one.
std::string FreshTestFolder();

}  // namespace bs
