// The daily play time store: what counts, what a day holds, what survives a restart, a damaged
// file and a second game on the same folder.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "framework/profiles.h"
#include "framework/progress_store.h"
#include "framework/screen_time.h"
#include "framework/screen_time_table.h"

namespace {

namespace fs = std::filesystem;
using ScreenTime::Showing;

// Noon on 2026-06-15 (UTC), far from midnight in any time zone the tests run in; the writer's
// thread reads it too.
std::atomic<std::time_t> clockNow{1781524800};
std::time_t FixedClock() { return clockNow; }
constexpr std::time_t kDay = 24 * 3600;
constexpr int kChild = 1;

class ScreenTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brainsprouts-playtime-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "play_time.json").string();
        clockNow = 1781524800;
        Progress::SetClock(&FixedClock);
        ScreenTime::Close();
    }
    void TearDown() override {
        ScreenTime::Close();
        Progress::SetClock(nullptr);
        fs::remove_all(dir);
    }
    // Frames one second apart from engine time `from`, each counting or not.
    static double Play(double from, int seconds, bool counting = true) {
        for (int i = 0; i <= seconds; ++i) ScreenTime::Tick(from + i, counting);
        return from + seconds;
    }
    static int Today() { return Progress::DayNumber(clockNow); }

    fs::path dir;
    std::string path;
    bs::LogCapture log;
};

TEST_F(ScreenTimeTest, OnlyAVisibleMenuOrRoundWithoutAGrownUpsDialogCounts) {
    struct Case {
        Showing showing;
        bool visible, grownUpDialog, counts;
    };
    for (const Case& c : {Case{Showing::Menu, true, false, true}, Case{Showing::Round, true, false, true},
                          Case{Showing::Other, true, false, false}, Case{Showing::Menu, false, false, false},
                          Case{Showing::Round, false, false, false}, Case{Showing::Round, true, true, false}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.showing)) + (c.visible ? " visible" : " hidden") + (c.grownUpDialog ? " gate" : ""));
        EXPECT_EQ(ScreenTime::Counts(c.showing, c.visible, c.grownUpDialog), c.counts);
    }
}

TEST_F(ScreenTimeTest, TicksAddTheTimeBetweenCountingFramesAndALongGapCountsTwoSecondsAtMost) {
    ScreenTime::Open(path);
    double t = Play(0, 30);
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(kChild), 30, 1e-6);
    // A hidden window between: its minutes are nobody's, and the first frame back starts over.
    t = Play(t + 1, 100, false);
    ScreenTime::Tick(t + 1, true);
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(kChild), 30, 1e-6);
    // A machine asleep between two counting frames.
    ScreenTime::Tick(t + 1 + 3600, true);
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(kChild), 30 + ScreenTime::MAX_COUNTED_GAP, 1e-6);
    // A frame at an earlier engine time (a new run's clock) adds nothing.
    ScreenTime::Tick(5, true);
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(kChild), 30 + ScreenTime::MAX_COUNTED_GAP, 1e-6);
}

TEST_F(ScreenTimeTest, EachChildsSecondsAreTheirsWhenAnotherChildPicksTheirPicture) {
    ScreenTime::Open(path);
    const int second = Profiles::Add();
    ASSERT_NE(second, 0);
    double t = Play(0, 30);
    ASSERT_TRUE(Profiles::Select(second));
    EXPECT_EQ(ScreenTime::CurrentChild(), second);
    t = Play(t + 1, 20);
    ASSERT_TRUE(Profiles::Select(kChild));
    Play(t + 1, 5);
    ASSERT_TRUE(ScreenTime::Flush());
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(kChild), 35, 1e-6);
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(second), 20, 1e-6);
    Profiles::Close();
}

TEST_F(ScreenTimeTest, WithoutALimitTimeIsCountedButNeverUp) {
    ScreenTime::Open(path);
    Play(0, 3 * 3600 / 2);
    EXPECT_FALSE(ScreenTime::IsLimitedToday(kChild));
    EXPECT_FALSE(ScreenTime::IsTimeUp(kChild));
    EXPECT_FALSE(ScreenTime::IsNearTheEnd(kChild));
    EXPECT_GT(ScreenTime::UsedSecondsToday(kChild), 5000);
    // A limit set later in the day knows what was played already.
    ScreenTime::SetLimitMinutes(kChild, 60);
    EXPECT_TRUE(ScreenTime::IsTimeUp(kChild));
}

TEST_F(ScreenTimeTest, TheClockComesFiveMinutesBeforeTheEndAndTheEndAtTheLimit) {
    ScreenTime::Open(path);
    ScreenTime::SetLimitMinutes(kChild, 10);
    double t = Play(0, 5 * 60 - 2);
    EXPECT_FALSE(ScreenTime::IsNearTheEnd(kChild));
    t = Play(t, 4);
    EXPECT_TRUE(ScreenTime::IsNearTheEnd(kChild));
    EXPECT_FALSE(ScreenTime::IsTimeUp(kChild));
    t = Play(t, 5 * 60 - 2);
    EXPECT_TRUE(ScreenTime::IsTimeUp(kChild));
    EXPECT_FALSE(ScreenTime::IsNearTheEnd(kChild));
    // Another child's day is their own.
    EXPECT_EQ(ScreenTime::LimitMinutes(2), 0);
    ScreenTime::SetLimitMinutes(2, 10);
    EXPECT_FALSE(ScreenTime::IsTimeUp(2));
}

TEST_F(ScreenTimeTest, AGrownUpGivesMoreTimeFromNowOrLiftsTheLimitUntilTomorrow) {
    for (bool lift : {false, true}) {
        SCOPED_TRACE(lift ? "lift" : "grant");
        ScreenTime::Open(path);
        ScreenTime::SetLimitMinutes(kChild, 10);
        // The round in play ran a minute and a half past the end.
        Play(0, 11 * 60 + 30);
        ASSERT_TRUE(ScreenTime::IsTimeUp(kChild));
        if (lift) ScreenTime::LiftForToday(kChild);
        else ScreenTime::Grant(kChild, ScreenTime::GRANT_MINUTES);
        EXPECT_FALSE(ScreenTime::IsTimeUp(kChild));
        if (lift) {
            EXPECT_FALSE(ScreenTime::IsLimitedToday(kChild));
        } else {
            EXPECT_GE(ScreenTime::SecondsLeft(kChild), ScreenTime::GRANT_MINUTES * 60.0);
            EXPECT_LT(ScreenTime::SecondsLeft(kChild), ScreenTime::GRANT_MINUTES * 60.0 + 60);
        }
        // Written at once, and the next day starts fresh with the limit still set.
        ASSERT_TRUE(ScreenTime::Flush());
        ScreenTime::Close();
        ScreenTime::Open(path);
        EXPECT_FALSE(ScreenTime::IsTimeUp(kChild));
        clockNow += kDay;
        EXPECT_TRUE(ScreenTime::IsLimitedToday(kChild));
        EXPECT_EQ(ScreenTime::UsedSecondsToday(kChild), 0);
        EXPECT_EQ(ScreenTime::ExtraMinutesToday(kChild), 0);
        EXPECT_EQ(ScreenTime::LimitMinutes(kChild), 10);
        ScreenTime::Close();
        clockNow -= kDay;
        fs::remove(path);
    }
}

TEST_F(ScreenTimeTest, ANewDayStartsFreshEvenInTheMiddleOfARun) {
    ScreenTime::Open(path);
    ScreenTime::SetLimitMinutes(kChild, 10);
    double t = Play(0, 10 * 60 + 5);
    ASSERT_TRUE(ScreenTime::IsTimeUp(kChild));
    clockNow += kDay;
    EXPECT_FALSE(ScreenTime::IsTimeUp(kChild));
    // What is counted after midnight is the new day's, and only that.
    t = Play(t, 20);
    ASSERT_TRUE(ScreenTime::Flush());
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(kChild), 20, 1.5);
    ScreenTime::Close();
    ScreenTime::Open(path);
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(kChild), 20, 1.5);
}

TEST_F(ScreenTimeTest, TheLimitAndTodaysMinutesSurviveARestartPerChild) {
    ScreenTime::Open(path);
    ScreenTime::SetLimitMinutes(kChild, 20);
    ScreenTime::SetLimitMinutes(3, 45);
    Play(0, 100);
    ScreenTime::SetLimitMinutes(kChild, 17);  // none of the limits offered: ignored
    ASSERT_TRUE(ScreenTime::Flush());
    ScreenTime::Close();
    EXPECT_EQ(ScreenTime::LimitMinutes(kChild), 0) << "closed, the store forgets";
    ScreenTime::Open(path);
    EXPECT_EQ(ScreenTime::LimitMinutes(kChild), 20);
    EXPECT_EQ(ScreenTime::LimitMinutes(3), 45);
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(kChild), 100, 0.11);
    EXPECT_EQ(ScreenTime::UsedSecondsToday(3), 0);
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_FALSE(bs::IsTempFileName(e.path().filename().string())) << e.path();
}

TEST_F(ScreenTimeTest, ADamagedFileIsKeptAsideWithOneLineAndEveryChildPlaysWithoutALimit) {
    for (const char* text : {"{\"version\": 1, \"children\": ", "[]", "{\"version\": 7}", "{\"version\": 1, \"children\": 3}"}) {
        SCOPED_TRACE(text);
        log.Clear();
        std::ofstream(path) << text;
        ScreenTime::Open(path);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(ScreenTime::LimitMinutes(kChild), 0);
        EXPECT_FALSE(ScreenTime::IsTimeUp(kChild));
        EXPECT_TRUE(fs::exists(path + ".corrupt")) << "nothing of it is lost";
        ScreenTime::Close();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

TEST_F(ScreenTimeTest, BadValuesAreSkippedOneByOneWithAWarningEach) {
    std::ofstream(path) << "{\"version\": 1, \"children\": {\"1\": {\"limitMinutes\": 17, \"day\": " << Today()
                        << ", \"usedSeconds\": 120}, \"2\": {\"limitMinutes\": 30, \"usedSeconds\": -5, \"day\": " << Today()
                        << "}, \"x\": {}, \"4\": 3}}";
    ScreenTime::Open(path);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(log.Warnings().size(), 4u);
    EXPECT_EQ(ScreenTime::LimitMinutes(1), 0);
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(1), 120, 1e-6);
    EXPECT_EQ(ScreenTime::LimitMinutes(2), 30);
    EXPECT_EQ(ScreenTime::UsedSecondsToday(2), 0);
}

// Another game on the same folder writes between this game's writes: both games' minutes
// end up in the file, none twice.
TEST_F(ScreenTimeTest, AnotherGamesMinutesAddToThisGamesAndNoneCountsTwice) {
    ScreenTime::Open(path);
    ScreenTime::SetLimitMinutes(kChild, 30);
    double t = Play(0, 40);
    ASSERT_TRUE(ScreenTime::Flush());
    // The other game read the file after this one's write, played 300 s and wrote it back.
    ScreenTime::Table other;
    std::vector<std::string> warnings;
    std::string text;
    ASSERT_TRUE(bs::ReadWholeFile(path, text));
    ASSERT_EQ(ScreenTime::ParseTable(text, other, warnings), "");
    other[kChild].usedSeconds += 300;
    std::string error;
    ASSERT_TRUE(bs::WriteFileAtomically(path, ScreenTime::SerialiseTable(other), error)) << error;
    t = Play(t, 20);
    ASSERT_TRUE(ScreenTime::Flush());
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(kChild), 360, 0.2);
    ScreenTime::Close();
    ScreenTime::Open(path);
    EXPECT_NEAR(ScreenTime::UsedSecondsToday(kChild), 360, 0.2);
}

TEST_F(ScreenTimeTest, ChangesOfTwoGamesMergeOnTheFileOfTheDay) {
    const int today = 20000;
    ScreenTime::Table disk;
    disk[1] = {20, today, 100, 0, false};
    disk[2] = {10, today - 1, 500, 15, true};  // yesterday's counts
    ScreenTime::Change a, b;
    a[1] = {today, 30, 0, false, false, 0};
    b[1] = {today, 45, 15, false, true, 45};
    b[2] = {today, 12, 0, false, false, 0};
    ScreenTime::Change late;
    late[1] = {today - 1, 999, 60, true, false, 0};  // counted before midnight, written after
    const ScreenTime::Table merged = ScreenTime::Apply(ScreenTime::Apply(ScreenTime::Apply(disk, a, today), b, today), late, today);
    EXPECT_EQ(merged.at(1), (ScreenTime::Child{45, today, 175, 15, false}));
    EXPECT_EQ(merged.at(2), (ScreenTime::Child{10, today, 12, 0, false}));
    // Combined first, the same.
    ScreenTime::Combine(a, b);
    EXPECT_EQ(ScreenTime::Apply(disk, a, today).at(1), merged.at(1));
}

}  // namespace
