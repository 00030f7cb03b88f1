// A run's life on the null backends: a frame never waits, the loop's pacing sleeps on a still
// screen, a run ends when its frames or its script do, and a new run starts as the first did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/backends.h"
#include "app/game_run.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/platform/preferences.h"
#include "framework/assets.h"
#include "framework/progress_store.h"
#include "gui/gui_utils.h"
#include "services/kiosk_mode.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

class GameRunTest : public ::testing::Test {
protected:
    RunOptions Options() {
        RunOptions o;
        o.contentRoot = TestContentRoot();
        o.backends = null.Get();
        return o;
    }
    void Start(const RunOptions& o) {
        std::string error;
        ASSERT_TRUE(run.Start(o, error)) << error;
    }
    static std::vector<ScriptStep> Script(const std::string& text) {
        ScriptParseResult parsed = ParseScript(text, "test");
        EXPECT_EQ(parsed.error, "");
        return parsed.steps;
    }

    NullBackends null;
    LogCapture log;
    GameRun run;
};

TEST_F(GameRunTest, AFrameNeverWaitsAndThePacingSleepsOnAStillScreen) {
    null.clock.sleeps = true;
    Start(Options());
    for (int i = 0; i < 5; ++i) {
        const double before = null.clock.Now();
        ASSERT_TRUE(run.Frame());
        EXPECT_EQ(null.clock.Now(), before) << "frame " << i;
        run.WaitForNextFrame();
    }
    // An empty scene is still: once its first frames are drawn, the pacing is an idle sleep.
    EXPECT_GT(null.clock.sleepCount, 0);
    EXPECT_TRUE(Engine::LastFrameSlept());
    EXPECT_EQ(run.Stop(), 0);
}

TEST_F(GameRunTest, ARunEndsWithItsFramesOrItsScript) {
    struct Case {
        const char* what;
        long long frames;
        const char* script;
        int framesGoingOn;  // frames that return true before the one that ends the run
        int exitCode;
    };
    const Case cases[] = {
        {"three frames", 3, nullptr, 2, 0},
        {"a quit step", 0, "wait 0.05\nquit\n", 3, 0},
        {"a failed expectation", 0, "expect-scene Nowhere\n", 0, 3},
    };
    for (const Case& c : cases) {
        RunOptions o = Options();
        o.frames = c.frames;
        if (c.script) o.script = Script(c.script);
        Start(o);
        int going = 0;
        while (run.Frame() && going < 100) {
            ++going;
            run.WaitForNextFrame();
        }
        EXPECT_EQ(going, c.framesGoingOn) << c.what;
        EXPECT_EQ(run.Stop(), c.exitCode) << c.what;
        EXPECT_FALSE(run.Running()) << c.what;
    }
}

TEST_F(GameRunTest, ANewRunFindsTheGameAsTheFirstDid) {
    RunOptions o = Options();
    o.kiosk = true;
    o.firstScene = "StartScreen";
    Start(o);
    EXPECT_TRUE(KioskMode::IsOn());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "StartScreen");
    EXPECT_TRUE(null.platform.kiosk);
    Prefs::SetInt("left_by_the_first_run", 1);
    run.Stop();

    Start(Options());
    EXPECT_FALSE(KioskMode::IsOn());
    EXPECT_FALSE(null.platform.kiosk);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    EXPECT_EQ(Prefs::GetInt("left_by_the_first_run", 0), 0) << "preferences in memory start empty";
    run.Stop();
}

// Two runs in one process, each laying out a screen that draws with the skin, as a tool reads
// the game's layout: the second must draw with its own run's skin, never with the one that
// went with the first run's templates.
TEST_F(GameRunTest, ASecondRunDrawsWithItsOwnSkin) {
    for (const char* scene : {"Memory", "MinigamesSelection"}) {
        RunOptions o = Options();
        o.firstScene = scene;
        Start(o);
        for (int i = 0; i < 10 && run.Frame(); ++i) run.WaitForNextFrame();
        ASSERT_EQ(SceneManager::ActiveSceneName(), scene);
        SceneObject* tpl = AssetRegistry::GetTemplate("Assets", false);
        ASSERT_NE(tpl, nullptr) << scene;
        Assets* own = tpl->GetComponent<Assets>();
        ASSERT_NE(own, nullptr) << scene;
        EXPECT_EQ(Assets::Instance(), own) << scene;
        const auto label = static_cast<size_t>(CustomStyle::LABEL_CENTERED);
        ASSERT_LT(label, own->guiSkin()->customStyles.size()) << scene;
        EXPECT_EQ(&GUIUtils::GetStyle(CustomStyle::LABEL_CENTERED), &own->guiSkin()->customStyles[label]) << scene;
        run.Stop();
    }
}

// With no data folder the platform keeps nothing, yet a child's won round still earns its star
// for the rest of the run; a run that simply names no file (benchmarks) records nothing.
TEST_F(GameRunTest, WithNothingKeptTheProgressStillCountsForTheRun) {
    struct Case {
        const char* what;
        bool kept;
        int stars;
    } cases[] = {{"nowhere to keep it", false, 1}, {"no file named", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions o = Options();
        o.keptAcrossRuns = c.kept;
        Start(o);
        EXPECT_EQ(Progress::RecordWin(0, 0, 5.0f).recorded, c.stars > 0);
        EXPECT_EQ(Progress::Stars(0, 0), c.stars);
        EXPECT_EQ(Progress::KeptAcrossRuns(), c.kept);
        run.Stop();
        Progress::Close();
    }
}

TEST_F(GameRunTest, NoBackendsIsAStartThatFailsAndLeavesNothingRunning) {
    RunOptions o = Options();
    o.backends.reset();
    o.makeBackends = [](const WindowRequest&, std::string& error) -> std::unique_ptr<AppBackends> {
        error = "no window today";
        return nullptr;
    };
    std::string error;
    EXPECT_FALSE(run.Start(o, error));
    EXPECT_EQ(error, "no window today");
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(run.Stop(), 0);
}

}  // namespace
