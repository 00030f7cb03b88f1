// Still screens let the frame loop idle (the virtual clock jumps as the real one sleeps), what
// moves on them still runs to its end, and a tap after a long idle is answered at once.
#include "engine/core/time.h"
#include "menus/gui_language_setup.h"
#include "menus/gui_minigames_selection.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

class IdleScreensTest : public MenusTest {
protected:
    // Frames the loop runs over `seconds` of engine time once it idles.
    int FramesOver(double seconds) {
        null.clock.sleeps = true;
        const double until = null.clock.Now() + seconds;
        int frames = 0;
        while (null.clock.Now() < until && frames < 100000) {
            null.clock.inputAt = until;
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(IdleScreensTest, StillScreensIdleAndAMinigameWaitingForATapWakesOnlyForItsTimer) {
    // A minigame also shows a child who waits its move, twice in the round (about two seconds
    // at full rate each); the minute after that it wakes only for its timer.
    const struct {
        const char* scene;
        int maxFrames;       // over a minute
        int maxFramesLater;  // over the next minute
    } cases[] = {
        {"StartScreen", 3, 3},     {"MinigamesSelection", 3, 3}, {"LanguageSetup", 3, 3}, {"ResolutionSetup", 3, 3},
        {"SchulteTable", 370, 130}, {"Memory", 370, 130},
    };
    null.platform.platform = RuntimePlatform::Android;  // no detour through the window sizes
    for (const auto& c : cases) {
        null.clock.sleeps = false;
        Launch(c.scene);
        ASSERT_EQ(Scene(), c.scene);
        RunSeconds(5);  // what opens the screen has played, its greeting or instruction said too
        EXPECT_LE(FramesOver(60), c.maxFrames) << c.scene;
        EXPECT_LE(FramesOver(60), c.maxFramesLater) << c.scene;
        EXPECT_EQ(Scene(), c.scene);
    }
}

TEST_F(IdleScreensTest, ATapAfterTenIdleMinutesOpensTheMinigameInTheFrameOfTheRelease) {
    null.platform.platform = RuntimePlatform::Android;
    Launch("MinigamesSelection");
    RunSeconds(2);
    auto* menu = Find<GUIMinigamesSelection>();
    ASSERT_NE(menu, nullptr);
    const Vec2 p = Center(menu->RectOfButton(0));
    ASSERT_LE(FramesOver(600), 3);
    null.input.MouseMove(p);
    null.input.MouseDown(p);
    RunFrames(1);
    const double down = Time::time();
    // The finger stays down a little: the loop does not sleep through the release.
    while (Time::time() < down + 0.1) RunFrames(1);
    EXPECT_FALSE(Engine::LastFrameSlept());
    null.input.MouseUp(p);
    const uint64_t drawn = null.renderer.framesDrawn;
    RunFrames(1);
    // Answered in that frame: the scene loads.
    EXPECT_TRUE(menu->IsLoading());
    EXPECT_EQ(null.renderer.framesDrawn, drawn + 1);
    EXPECT_LE(Time::time(), down + 0.1 + 2 * null.clock.Step());
}

TEST_F(IdleScreensTest, APageTurnEasesToItsEndWhileTheLoopIdlesAroundIt) {
    null.platform.platform = RuntimePlatform::Android;
    Launch("LanguageSetup");
    auto* menu = Find<GUILanguageSetup>();
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->NumPages(), 2);
    RunSeconds(2);
    null.clock.sleeps = true;
    TapRect(menu->RectDot(1));
    FramesOver(5);
    EXPECT_EQ(menu->PageInFocus(), 1);
    EXPECT_FLOAT_EQ(menu->ListOffset(), -menu->PagePitch());
}

}  // namespace
