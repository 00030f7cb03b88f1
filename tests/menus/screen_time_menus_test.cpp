// The daily play time in the running game: which screens count, the rest screen that a child
// who is out of time is sent to (never in the middle of a round), and the grown-up who opens
// the game again there.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backend/null/null_backend.h"
#include "framework/profiles.h"
#include "framework/screen_time.h"
#include "menus/gui_parents_page.h"
#include "menus/gui_time_to_rest.h"
#include "menus/time_limit_control.h"
#include "services/parental_gate.h"
#include "services/screen_time_keeper.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

// Runs the menus on a null backend whose clock moves only when a test advances it, then reads back
// the scene showing and the play time counted. Most tests set a daily limit, fill up the used
// time, open a scene and let seconds pass one frame at a time. The limits and the used time sit in
// ScreenTime, which is static, so cases in one loop either measure a difference or close it before
// the next case. Passing the parental gate and choosing on the rest screen go through taps on the
// rectangles the menus report.
constexpr int kChild = 1;

class ScreenTimeMenusTest : public MenusTest {
protected:
    // A tablet: the start screen stays, with no window-size screen before it.
    void SetUp() override {
        null.platform.platform = RuntimePlatform::Android;
        MenusTest::SetUp();
    }
    // Frames a second apart, as a still screen that the keeper wakes once a second gets them.
    void PlaySeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            null.clock.Advance(1.0);
            RunFrames(1);
        }
    }
    // The child has played `seconds` today already (on another screen, earlier).
    static void AlreadyPlayed(double seconds) {
        // Ticks both ends of the span, so 601 seconds take 602 calls with 601 one-second gaps
        // between them. Tick is given no child: the time goes to the profile in use at the moment
        // of the call.
        for (double t = 0; t <= seconds; t += 1) ScreenTime::Tick(1e6 + t, true);
        // A tick that does not count ends the stretch, so the jump from these made-up times to the
        // test's own clock is not taken for play.
        ScreenTime::Tick(0, false);
    }
    // The gate must already be open. Replies and their rectangles share one order, so the index of
    // the correct reply picks the rectangle to tap. A failed ASSERT here leaves only this helper,
    // and the test itself runs on.
    void PassTheGate() {
        ParentalGate* gate = ParentalGate::instance();
        ASSERT_NE(gate, nullptr);
        const auto& replies = gate->Replies();
        TapRect(gate->RectReplies()[static_cast<size_t>(std::find(replies.begin(), replies.end(), gate->CorrectReply()) - replies.begin())]);
        ASSERT_FALSE(ParentalGate::IsShown());
    }
};

TEST_F(ScreenTimeMenusTest, AMenuOrARoundInAVisibleWindowCountsAndNothingElseDoes) {
    struct Case {
        const char* name;
        const char* scene;
        bool hidden, gate;
        int limit;
        bool counts;
    };
    // A limit of 0 means no limit, and the time is still counted then.
    for (const Case& c : {Case{"menu", "MinigamesSelection", false, false, 10, true}, Case{"round", "MemoryEasy", false, false, 10, true},
                          Case{"no limit", "MinigamesSelection", false, false, 0, true},
                          Case{"parents' page", "ParentsPage", false, false, 10, false},
                          Case{"hidden window", "MinigamesSelection", true, false, 10, false},
                          Case{"hidden round", "MemoryEasy", true, false, 10, false},
                          Case{"grown-ups' sum", "StartScreen", false, true, 10, false}}) {
        SCOPED_TRACE(c.name);
        Launch(c.scene);
        ScreenTime::SetLimitMinutes(kChild, c.limit);
        null.platform.windowVisible = !c.hidden;
        if (c.gate) ParentalGate::OpenWithExplanation("a grown-up's page", [] {});
        // Time counted in earlier cases may still be there, so only the difference is checked. The
        // three counting cases add up to about 60 seconds, far below the 10 minutes that would
        // send the child to rest.
        const double before = ScreenTime::UsedSecondsToday(kChild);
        PlaySeconds(20);
        const double counted = ScreenTime::UsedSecondsToday(kChild) - before;
        if (c.counts) {
            EXPECT_NEAR(counted, 20, 1.0);
        } else {
            EXPECT_EQ(counted, 0);
        }
        EXPECT_EQ(Scene(), c.scene) << "nobody was sent to rest";
        // The platform is shared by the cases, so a hidden window would otherwise carry over into
        // the next one.
        null.platform.windowVisible = true;
    }
}

TEST_F(ScreenTimeMenusTest, TheClockShowsInTheLastFiveMinutesWithTheMinutesLeft) {
    Launch("MinigamesSelection");
    ScreenTime::SetLimitMinutes(kChild, 10);
    AlreadyPlayed(4 * 60);
    RunFrames(2);
    // Looks only at the textures the renderer recorded last, so a clock drawn earlier does not
    // count.
    auto drew = [&](const std::string& name) {
        for (const auto& t : null.renderer.lastTextures)
            if (t.texture && t.texture->name == name) return true;
        return false;
    };
    EXPECT_FALSE(drew("gui/clock_5"));
    // With 240 of 600 seconds used, 6 minutes are left and no clock shows. 62 more leave about
    // 298, just under 5 minutes; the 2 spare seconds keep the check off the exact boundary.
    PlaySeconds(62);
    EXPECT_TRUE(drew("gui/clock_5"));
    // Another 240 seconds leave about 58, the last minute, and the new picture must replace the
    // old one.
    PlaySeconds(4 * 60);
    EXPECT_TRUE(drew("gui/clock_1"));
    EXPECT_FALSE(drew("gui/clock_5"));
}

TEST_F(ScreenTimeMenusTest, OutOfTimeAMenuGoesToRestAtOnceAndARoundInPlayGoesOn) {
    // The start screen rests as well, because here no other child has time left.
    for (const auto& [scene, after] : {std::pair{"MinigamesSelection", "TimeToRest"}, std::pair{"StartScreen", "TimeToRest"},
                                       std::pair{"MemoryEasy", "MemoryEasy"}}) {
        SCOPED_TRACE(scene);
        Launch(scene);
        ScreenTime::SetLimitMinutes(kChild, 10);
        AlreadyPlayed(10 * 60 + 1);
        PlaySeconds(5);
        EXPECT_EQ(Scene(), after);
        // Ends this case's play time before the next one sets its own limit and used time.
        ScreenTime::Close();
    }
}

TEST_F(ScreenTimeMenusTest, OnlyTheGateOpensTheGameAgainWithMoreTimeOrNoLimitForToday) {
    for (bool lift : {false, true}) {
        SCOPED_TRACE(lift ? "no limit today" : "more time");
        ScreenTime::SetLimitMinutes(kChild, 10);
        AlreadyPlayed(10 * 60 + 1);
        // The time is used up before the launch, so the menu must give way to the rest screen
        // without any further seconds played.
        Launch("MinigamesSelection");
        ASSERT_EQ(Scene(), "TimeToRest");
        auto* rest = Find<GUITimeToRest>();
        ASSERT_NE(rest, nullptr);
        // Nothing a child presses leaves: Escape, and a wrong sum.
        Escape();
        EXPECT_EQ(Scene(), "TimeToRest");
        TapRect(rest->RectParentsBtn());
        ASSERT_TRUE(ParentalGate::IsShown());
        ParentalGate* gate = ParentalGate::instance();
        const auto& replies = gate->Replies();
        const size_t right = static_cast<size_t>(std::find(replies.begin(), replies.end(), gate->CorrectReply()) - replies.begin());
        // The reply after the correct one, wrapping to the first when the correct one is last, so
        // the tap is wrong wherever the correct reply stands.
        TapRect(gate->RectReplies()[(right + 1) % ParentalGate::NUM_REPLIES]);
        EXPECT_TRUE(ParentalGate::IsShown());
        PassTheGate();
        // Passing the gate only brings up the choice; the scene changes once one of its buttons is
        // pressed.
        ASSERT_TRUE(rest->IsChoosing());
        EXPECT_EQ(Scene(), "TimeToRest");
        TapRect(lift ? rest->RectNoLimit() : rest->RectMoreTime());
        EXPECT_EQ(Scene(), "MinigamesSelection");
        EXPECT_FALSE(ScreenTime::IsTimeUp(kChild));
        EXPECT_EQ(ScreenTime::IsLimitedToday(kChild), !lift);
        // The game goes on: a quarter of an hour more, or the rest of the day.
        PlaySeconds(60);
        EXPECT_EQ(Scene(), "MinigamesSelection");
        if (!lift) {
            // One minute of the grant has been played. The tolerance of a minute also takes in the
            // second played over the limit.
            EXPECT_NEAR(ScreenTime::SecondsLeft(kChild), (ScreenTime::GRANT_MINUTES - 1) * 60.0, 60);
        }
        ScreenTime::Close();
    }
}

TEST_F(ScreenTimeMenusTest, ABrotherOrSisterWithTimeLeftPlaysOnFromTheStartScreen) {
    // Adding a profile does not select it, so the time used up below still goes to the first
    // child.
    const int second = Profiles::Add();
    ASSERT_NE(second, 0);
    ScreenTime::SetLimitMinutes(kChild, 10);
    ScreenTime::SetLimitMinutes(second, 10);
    AlreadyPlayed(10 * 60 + 1);
    Launch("MinigamesSelection");
    ASSERT_EQ(Scene(), "TimeToRest");
    auto* rest = Find<GUITimeToRest>();
    ASSERT_NE(rest, nullptr);
    ASSERT_TRUE(rest->ShowsDoor());
    TapRect(rest->RectOtherChild());
    PlaySeconds(3);
    EXPECT_EQ(Scene(), "StartScreen") << "the pictures stay for the other child";
    // The child whose day is over picks their own picture: back to rest.
    ASSERT_TRUE(LoadScene("MinigamesSelection"));
    // The first child is still the one selected, so the menu sends them back to rest.
    PlaySeconds(2);
    EXPECT_EQ(Scene(), "TimeToRest");
    ASSERT_TRUE(Profiles::Select(second));
    ASSERT_TRUE(LoadScene("MinigamesSelection"));
    PlaySeconds(30);
    EXPECT_EQ(Scene(), "MinigamesSelection");
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(second), 30, 1.5);
    // When every child's day is over, the start screen rests too and the door is gone.
    AlreadyPlayed(10 * 60);
    ASSERT_TRUE(LoadScene("StartScreen"));
    PlaySeconds(2);
    EXPECT_EQ(Scene(), "TimeToRest");
    // Looked up again, since the earlier pointer belongs to a rest screen that has since been
    // left.
    rest = Find<GUITimeToRest>();
    ASSERT_NE(rest, nullptr);
    EXPECT_FALSE(rest->ShowsDoor());
}

TEST_F(ScreenTimeMenusTest, TheChoiceClosedWithoutAnAnswerLeavesTheChildResting) {
    ScreenTime::SetLimitMinutes(kChild, 10);
    AlreadyPlayed(10 * 60 + 1);
    Launch("TimeToRest");
    auto* rest = Find<GUITimeToRest>();
    ASSERT_NE(rest, nullptr);
    TapRect(rest->RectParentsBtn());
    PassTheGate();
    ASSERT_TRUE(rest->IsChoosing());
    TapRect(rest->RectChoiceClose());
    EXPECT_FALSE(rest->IsChoosing());
    EXPECT_EQ(Scene(), "TimeToRest");
    EXPECT_TRUE(ScreenTime::IsTimeUp(kChild));
}

TEST(TimeLimitControlTest, TheArrowsStepThroughTheLimitsOfferedAndStopAtTheEnds) {
    struct Case {
        int minutes, delta, after;
    };
    // 17 is not among the limits offered and steps as if it were 15: up gives 20, down gives 10.
    for (const Case& c : {Case{0, 1, 10}, Case{10, 1, 15}, Case{30, 1, 45}, Case{45, 1, 60}, Case{60, 1, 60}, Case{10, -1, 0},
                          Case{0, -1, 0}, Case{60, -1, 45}, Case{17, 1, 20}, Case{17, -1, 10}}) {
        EXPECT_EQ(TimeLimitControl::Step(c.minutes, c.delta), c.after) << c.minutes << " " << c.delta;
    }
}

// The play time kept in the data folder, as the binary keeps it.
class TimeLimitPageTest : public ScreenTimeMenusTest {
protected:
    // Keeps the base fixture's options and adds only the file, which the restarted game must find
    // again under the same path.
    void ChooseRunOptions(RunOptions& options) override {
        ScreenTimeMenusTest::ChooseRunOptions(options);
        options.screenTimeFile = TempDir() + "/play_time.json";
    }
};

TEST_F(TimeLimitPageTest, EachChildsCardSetsTheirOwnLimitAndItIsKeptAcrossARestart) {
    const int second = Profiles::Add();
    ASSERT_NE(second, 0);
    Launch("ParentsPage");
    auto* page = Find<GUIParentsPage>();
    ASSERT_NE(page, nullptr);
    TapRect(page->RectChild());
    ASSERT_TRUE(page->Card().IsOpen());
    // The card tells whose it is, so the test need not assume which child it opened for.
    const int child = page->Card().ChildId();
    EXPECT_EQ(TimeLimitControl::Caption(0), "No limit");
    // From no limit, three taps go through 10 and 15 to 20.
    for (int i = 0; i < 3; ++i) TapRect(page->Card().TimeLimit().RectHigher());
    EXPECT_EQ(ScreenTime::LimitMinutes(child), 20);
    EXPECT_EQ(TimeLimitControl::Caption(20), "20 minutes a day");
    TapRect(page->Card().TimeLimit().RectLower());
    EXPECT_EQ(ScreenTime::LimitMinutes(child), 15);
    // Four taps go from 15 to 60 by way of 20, 30 and 45; the other five must change nothing.
    for (int i = 0; i < 9; ++i) TapRect(page->Card().TimeLimit().RectHigher());
    EXPECT_EQ(ScreenTime::LimitMinutes(child), 60) << "the arrows stop at an hour";
    EXPECT_EQ(ScreenTime::LimitMinutes(child == second ? kChild : second), 0) << "the other child's stays";
    // The limit has to be in the file before the restart, or the last check would have nothing to
    // read back.
    ASSERT_TRUE(ScreenTime::Flush());
    Restart();
    EXPECT_EQ(ScreenTime::LimitMinutes(child), 60);
}

}  // namespace
