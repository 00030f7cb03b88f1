/*
 * Checks that preferences survive on disk, that input scripts are parsed with exact error messages
 * and scaled to the screen, and that whole scripts run against the engine. A script test parses
 * its text into steps, builds a runner over the null input and starts the engine again with the
 * runner as its input backend. From then on each RunFrame is followed by the runner's AfterFrame
 * until the runner has finished. The loops have a frame limit, so a script that hangs fails the
 * test instead of blocking it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/script_runner.h"
#include "tests/support/engine_fixture.h"

using namespace bs;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public EngineTest {};

TEST_F(PrefsTest, ValuesSurviveAReopenOfTheFile) {
    const std::string path = TempDir() + "/prefs.json";
    Prefs::Open(path);
    Prefs::SetInt("sound", 0);
    Prefs::SetString("language", "DE");
    RunFrames(1);  // written at the frame's end
    // Switching away from the file drops its values from memory: the default 1 comes back here, so
    // the 0 read after the reopen can only come from the disk.
    Prefs::Open("");
    EXPECT_EQ(Prefs::GetInt("sound", 1), 1);
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("sound", 1), 0);
    EXPECT_EQ(Prefs::GetString("language"), "DE");
    // Writing must leave no temporary file behind in the folder.
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
        EXPECT_FALSE(IsTempFileName(e.path().filename().string())) << e.path();
}

TEST_F(PrefsTest, ACorruptFileIsKeptAsideReportedAndDefaultsAreUsed) {
    const std::string path = TempDir() + "/prefs.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(path) << "{\"sound\": 0, \"music\": ";  // cut off halfway
    Prefs::Open(path);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(path), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("line 1"), std::string::npos);
    // The 0 for "sound" stood whole before the cut, yet the default comes back: nothing is taken
    // from a damaged file.
    EXPECT_EQ(Prefs::GetInt("sound", 1), 1);
    EXPECT_TRUE(fs::exists(path + ".corrupt"));
    Prefs::SetInt("music", 1);
    // Save writes without waiting for a frame's end and returns whether it worked.
    EXPECT_TRUE(Prefs::Save());
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("music", 0), 1);
    EXPECT_TRUE(fs::exists(path + ".corrupt")) << "the damaged file is not overwritten";
}

// The error is searched for as a part of the message, so a row may give just its beginning.
struct BadScript {
    const char* text;
    const char* error;
};

TEST(ScriptParse, MalformedStepsNameTheirLine) {
    const BadScript cases[] = {
        {"wait 1\ntap 10\n", "s.txt line 2: 'tap' takes 2 values"},
        {"# comment\n\nfly 3\n", "s.txt line 3: unknown step 'fly'"},
        {"key hyperspace\n", "s.txt line 1: unknown key 'hyperspace'"},
        {"wait soon\n", "s.txt line 1: 'wait' needs seconds"},
        {"drag 1 2 3 x 1\n", "s.txt line 1: 'x' is not a coordinate"},
        {"wait 1\ndrag 10 10 nan 10 0.5\n", "s.txt line 2: 'nan' is not a coordinate"},
        {"tap inf c\n", "s.txt line 1: 'inf' is not a coordinate"},
        {"tap c+nan 10\n", "s.txt line 1: 'c+nan' is not a coordinate"},
        {"tap 1e39 10\n", "s.txt line 1: '1e39' is not a coordinate"},
        {"wait nan\n", "s.txt line 1: 'wait' needs seconds"},
        {"drag 1 1 2 2 inf\n", "s.txt line 1: 'drag' needs a duration"},
        {"resize 800\n", "s.txt line 1: 'resize' takes 2 values"},
        {"resize 32 600\n", "s.txt line 1: 'resize' needs a width and a height in whole pixels"},
        {"resize 800 600.5\n", "s.txt line 1: 'resize' needs a width"},
        {"resize 800 99999\n", "s.txt line 1: 'resize' needs a width"},
        {"type   \n", "s.txt line 1: 'type' needs a text"},
    };
    for (const auto& c : cases) {
        const auto r = ParseScript(c.text, "s.txt");
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // One bad line voids the whole script: in the first case the valid "wait 1" before it is
        // dropped too, so no script runs halfway.
        EXPECT_TRUE(r.steps.empty());
    }
    const auto ok = ParseScript("wait 0.5 # half a second\ntap c -52\ndrag 10 10 c+20 c 0.3\nkey w\nresize 768 1024\nscreenshot a.png\nquit\n", "s.txt");
    EXPECT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_EQ(ok.steps.size(), 7u);
    const auto typed = ParseScript("type  Anna Lena  # the name\n", "s.txt");
    ASSERT_EQ(typed.steps.size(), 1u) << typed.error;
    EXPECT_EQ(typed.steps[0].text, "Anna Lena") << "inner spaces kept, the comment and the ends not";
}

TEST(ScriptParse, ReferenceCoordinatesScaleLikeTheGui) {
    // 960 x 640 is scale 2: 10 units are 20 pixels from the edge; -52 counts from the far edge.
    EXPECT_FLOAT_EQ(ScriptRunner::ToPixels("10", 960, 2), 20);
    // 960 - 52 * 2 = 856.
    EXPECT_FLOAT_EQ(ScriptRunner::ToPixels("-52", 960, 2), 856);
    EXPECT_FLOAT_EQ(ScriptRunner::ToPixels("c", 960, 2), 480);
    // Half of 960 is 480, less 40 units of 2 pixels: 400.
    EXPECT_FLOAT_EQ(ScriptRunner::ToPixels("c-40", 960, 2), 400);
    // The scale is the smaller of width / 480 and height / 320. Here that is min(4, 3.375); the
    // upright screen below gives min(2.25, 6).
    EXPECT_FLOAT_EQ(Screen::ReferenceScale(1920, 1080), 3.375f);
    EXPECT_FLOAT_EQ(Screen::ReferenceScale(1080, 1920), 2.25f);
    EXPECT_NEAR(Screen::ReferenceScale(1024, 768), 2.1333f, 1e-3);
}

// Held upright and narrower than 480 px, a phone keeps a unit of at most one pixel as far as
// 320 x 480 fits (the landscape one would be below a pixel there); every other shape keeps the
// unit at which the whole reference fits.
TEST(ReferenceScale, ANarrowUprightScreenKeepsItsUnitsReadable) {
    // For 400 x 600 the landscape unit is 400 / 480 = 0.83, while 320 x 480 would fit 1.25 times,
    // capped at 1. At 240 x 360 it fits only 0.75 times, and at 320 x 400 the height limits it to
    // 400 / 480. 480 x 720 is no longer narrow, so the landscape rule gives 480 / 480 = 1.
    const struct {
        int w, h;
        float scale;
    } cases[] = {{320, 480, 1}, {400, 600, 1}, {360, 800, 1}, {240, 360, 0.75f}, {320, 400, 400.0f / 480},
                 {480, 720, 1}, {720, 1280, 1.5f}, {240, 160, 0.5f}, {400, 400, 400.0f / 480}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Screen::ReferenceScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

class ScriptRunTest : public EngineTest {};

// 100 frames of 1/60 s are about 1.7 s, less than the final 5 s wait. The runner can finish within
// the loop only if the failed expectation stops the script there.
TEST_F(ScriptRunTest, AFailedExpectationEndsTheRunWithCodeThree) {
    auto parsed = ParseScript("wait 0.1\nexpect-scene Elsewhere\nwait 5\n", "s.txt");
    ScriptRunner runner(parsed.steps, &null.input);
    Backends b = null.Get();
    // The engine now takes its input from the runner, which was given the null input to work with.
    b.input = &runner;
    Engine::Init(b);
    for (int i = 0; i < 100 && !runner.Finished(); ++i) {
        Engine::RunFrame();
        runner.AfterFrame();
    }
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.ExitCode(), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "expected the scene \"Elsewhere\""));
}

// 'resize' changes the window's size, and the step after it sees the new size.
TEST_F(ScriptRunTest, AResizeGivesTheNextStepsTheNewSize) {
    auto parsed = ParseScript("resize 768 1024\ntap -10 -10\n", "s.txt");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    ScriptRunner runner(parsed.steps, &null.input);
    Backends b = null.Get();
    b.input = &runner;
    Engine::Init(b);
    // No tap on the screen gives -1, so a tap that never came fails the checks below.
    Vec3 tappedAt{-1, -1, 0};
    for (int i = 0; i < 20 && !runner.Finished(); ++i) {
        Engine::RunFrame();
        runner.AfterFrame();
        // The button counts as newly down for one frame only, so the position is taken in that
        // frame.
        if (Input::GetMouseButtonDown(0)) tappedAt = Input::MousePosition();
    }
    EXPECT_EQ(Screen::Width(), 768);
    EXPECT_EQ(Screen::Height(), 1024);
    // 10 units (16 pixels at this size) from the bottom right corner of the new size; the
    // mouse position counts from the bottom.
    EXPECT_FLOAT_EQ(tappedAt.x, 752);
    // The scale is 768 / 480 = 1.6, so the tap lands 1024 - 16 = 1008 pixels from the top, which
    // is 16 from the bottom. With the old size both values would differ.
    EXPECT_FLOAT_EQ(tappedAt.y, 16);
}

// A 'hold' drag leaves the button down through the steps after it until 'release'.
TEST_F(ScriptRunTest, AHeldDragStaysDownUntilReleased) {
    // The last wait keeps frames running after the release, so that the loop can still see the
    // button go up.
    auto parsed = ParseScript("drag 10 10 100 100 0.1 hold\nwait 0.5\nrelease\nwait 0.1\n", "s.txt");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_TRUE(parsed.steps[0].hold);
    ScriptRunner runner(parsed.steps, &null.input);
    Backends b = null.Get();
    b.input = &runner;
    Engine::Init(b);
    int framesHeld = 0;
    bool released = false;
    for (int i = 0; i < 100 && !runner.Finished(); ++i) {
        Engine::RunFrame();
        runner.AfterFrame();
        if (Input::GetMouseButton(0)) ++framesHeld;
        // The release shows in a single frame, so it is remembered once seen.
        released = released || Input::GetMouseButtonUp(0);
    }
    EXPECT_TRUE(released);
    // The move takes 0.1 s, and the button stays down through the half-second wait after it.
    EXPECT_GE(framesHeld, 30);
}

}  // namespace
