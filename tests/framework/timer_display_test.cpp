#include "framework/timer_display.h"

#include <gtest/gtest.h>

#include "tests/framework/round_fixture.h"

using namespace bs;

namespace {

TEST(TimerDisplayText, MinutesAndSecondsWithAtLeastTwoDigitsOfMinutes) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"}, {9.99f, "00:09"}, {59.9f, "00:59"}, {60, "01:00"}, {65.9f, "01:05"},
        {599.9f, "09:59"}, {600, "10:00"}, {3599, "59:59"}, {6000, "100:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimerDisplay::PrintTime(c.seconds), c.text) << c.seconds;
}

class TimerDisplayTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        timer = Instantiate(assets->templateTimerDisplay.get(), Vec3{}, Vec3{});
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
    // The text the timer drew in the last frame ("" when it drew none).
    std::string Shown() const { return TextIn(GUIUtils::MakeRect(4, 60, 44, 30)); }
    TimerDisplay* timer = nullptr;
};

TEST_F(TimerDisplayTest, AFrozenStretchIsNotCounted) {
    timer->ShowTimer();
    RunFrameAt(9);
    timer->StartTimer();
    RunFrameAt(10);  // the first counting step
    RunFrameAt(12);
    timer->FreezeTimer();
    RunFrameAt(13);
    RunFrameAt(15);
    EXPECT_EQ(Shown(), "00:02");  // drawn while frozen; the count stands still
    timer->UnfreezeTimer();
    RunFrameAt(20.5);
    EXPECT_EQ(Shown(), "00:07");
}

// Game freezes and unfreezes in each of its GUI passes: a frame with two passes after the
// freeze ends must not bring the frozen stretch back.
TEST_F(TimerDisplayTest, AFreezeAndUnfreezeInALaterPassKeepsTheEarlierFrozenStretchOff) {
    timer->ShowTimer();
    RunFrameAt(9);
    timer->StartTimer();
    RunFrameAt(10);  // the first counting step
    RunFrameAt(12);
    timer->FreezeTimer();
    RunFrameAt(15);
    timer->UnfreezeTimer();
    timer->FreezeTimer();
    timer->UnfreezeTimer();
    RunFrameAt(20.5);
    EXPECT_EQ(Shown(), "00:07");
}

TEST_F(TimerDisplayTest, StartingAgainResetsButStartingIfNotRunningGoesOn) {
    timer->ShowTimer();
    RunFrameAt(0.5);
    timer->StartTimer();
    RunFrameAt(1);
    RunFrameAt(4.5);
    timer->StartTimerIfNotRunning();
    RunFrameAt(6.5);
    EXPECT_EQ(Shown(), "00:05");
    timer->StartTimer();
    RunFrameAt(7);
    RunFrameAt(8.5);
    EXPECT_EQ(Shown(), "00:01");
}

TEST_F(TimerDisplayTest, StoppedTimeStaysShownAndAShownTimerThatNeverRanReadsZero) {
    RunFrameAt(1);
    EXPECT_EQ(Shown(), "");  // hidden at first
    timer->ShowTimer();
    RunFrameAt(30);
    EXPECT_EQ(Shown(), "00:00");
    timer->StartTimer();
    RunFrameAt(31);
    RunFrameAt(34.5);
    timer->StopTimer();
    RunFrameAt(50);
    EXPECT_EQ(Shown(), "00:03");
    timer->HideTimer();
    RunFrameAt(51);
    EXPECT_EQ(Shown(), "");
}

TEST_F(TimerDisplayTest, SeveralGuiPassesInOneFrameCountItsTimeOnce) {
    timer->ShowTimer();
    RunFrameAt(1);
    timer->StartTimer();
    RunFrameAt(2);
    // Each event is a GUI pass of its own.
    for (int i = 0; i < 6; ++i) null.input.MouseMove({100.0f + static_cast<float>(i), 100});
    RunFrameAt(3.5);
    RunFrameAt(4.5);
    EXPECT_EQ(Shown(), "00:02");
}

// With an idling loop the running timer still ticks: about one frame a second, each showing
// the next second, and none in between.
TEST_F(TimerDisplayTest, AnIdleLoopWakesOnceASecondForARunningTimer) {
    timer->ShowTimer();
    timer->StartTimer();
    RunFrames(5);
    null.clock.sleeps = true;
    const double from = null.clock.Now();
    int frames = 0;
    std::vector<std::string> shown;
    while (null.clock.Now() < from + 10) {
        RunFrames(1);
        ++frames;
        if (shown.empty() || shown.back() != Shown()) shown.push_back(Shown());
    }
    EXPECT_LE(frames, 25);  // at full rate it would be 600
    EXPECT_GE(shown.size(), 10u);
    EXPECT_EQ(shown.back(), "00:10");
    // Stopped, nothing is due any more: the loop sleeps in every frame.
    timer->StopTimer();
    RunFrames(3);
    const int sleptBefore = null.clock.sleepCount;
    null.clock.inputAt = null.clock.Now() + 600;
    RunFrames(1);
    EXPECT_EQ(null.clock.sleepCount, sleptBefore + 1);
    EXPECT_GE(null.clock.Now(), null.clock.inputAt);
}

}  // namespace
