/*
 * Drives the process-wide progress store through its public functions against a real file, in a
 * temporary folder made for each test. The fixture puts a settable clock under the store and
 * captures the log, so days, damage reports and warnings can be checked exactly. Tests record
 * wins, read them back from the running store, then use Flush to reach the disk or Close and Open
 * to prove that a value comes from the file. The store and the clock outlive a single test, so
 * each test must leave the store closed and each setup puts the clock back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "framework/progress_store.h"

namespace {

namespace fs = std::filesystem;

// Noon on 2026-06-15 (UTC): far from midnight in any time zone the tests run in. The progress
// writer's thread reads the clock too, while a test moves it on.
std::atomic<std::time_t> clockNow{1781524800};
// Handed to the store by address, so it reads file-level state; moving clockNow changes the
// store's day without touching the store itself.
std::time_t FixedClock() { return clockNow; }
// Whole days keep the clock at noon UTC, so even a daylight-saving hour can't push a moved clock
// into a neighbouring date.
constexpr std::time_t kDay = 24 * 3600;

// GoogleTest builds a new fixture object for each test, so the log capture starts anew with it,
// while the store behind the Progress functions is shared by them all.
class ProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on side by side apart, and the test name keeps the
        // tests of one run apart. An id can come round again, hence the removal of leftovers
        // below.
        dir = fs::temp_directory_path() / ("brainsprouts-progress-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "progress.json").string();
        // An earlier test in this process may have moved the clock on.
        clockNow = 1781524800;
        Progress::SetClock(&FixedClock);
    }
    void TearDown() override {
        // The store closes while its clock and folder are still in place, because its writer
        // thread uses both.
        Progress::Close();
        Progress::SetClock(nullptr);
        fs::remove_all(dir);
    }
    // The temporary stream replaces the old content and closes at the end of the statement, so the
    // text is in the file before the store next reads it.
    void WriteFile(const std::string& text) { std::ofstream(path) << text; }

    fs::path dir;
    std::string path;
    bs::LogCapture log;
};

TEST_F(ProgressStoreTest, WinsGrowStarsAtOneFiveAndFifteenAndEverythingSurvivesARestart) {
    Progress::Open(path);
    const int memory = Progress::MinigameIndex("Memory");
    ASSERT_GE(memory, 0);
    std::vector<int> starsAfter;
    // The times run from 39 s down to 24 s, so the last round is the best one, which is checked
    // after the restart.
    for (int round = 1; round <= 16; ++round) starsAfter.push_back(Progress::RecordWin(memory, 2, 40.0f - round).starsAfter);
    // The index is one behind the round: starsAfter[3] is the fourth win, still one star, and
    // starsAfter[4] the fifth, which brings the second.
    EXPECT_EQ(starsAfter[0], 1);
    EXPECT_EQ(starsAfter[3], 1);
    EXPECT_EQ(starsAfter[4], 2);
    EXPECT_EQ(starsAfter[13], 2);
    EXPECT_EQ(starsAfter[14], 3);
    EXPECT_EQ(starsAfter[15], 3);
    // Other difficulties and minigames are apart.
    EXPECT_EQ(Progress::Stars(memory, 1), 0);
    EXPECT_EQ(Progress::Stars(Progress::MinigameIndex("Reaction"), 2), 0);

    Progress::Close();
    // A closed store reads as empty, so the 16 found after the next Open can only come from the
    // file.
    EXPECT_EQ(Progress::RoundsWon(memory, 2), 0);
    Progress::Open(path);
    EXPECT_EQ(Progress::RoundsWon(memory, 2), 16);
    EXPECT_EQ(Progress::Stars(memory, 2), 3);
    EXPECT_FLOAT_EQ(Progress::BestSeconds(memory, 2), 24.0f);
    EXPECT_EQ(Progress::WonOnDay(memory, 2, 0), 16);
    EXPECT_EQ(Progress::LastPlayed(memory, 2), clockNow.load());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(ProgressStoreTest, OnlyAFasterRoundThanAnEarlierBestIsANewBest) {
    Progress::Open(path);
    EXPECT_FALSE(Progress::RecordWin(0, 0, 30).newBest) << "the first time sets the mark";
    EXPECT_FALSE(Progress::RecordWin(0, 0, 31).newBest);
    EXPECT_FALSE(Progress::RecordWin(0, 0, 30).newBest) << "as fast is no better";
    EXPECT_TRUE(Progress::RecordWin(0, 0, 29.5f).newBest);
    EXPECT_FALSE(Progress::RecordWin(0, 0, -1).newBest) << "no timer, no time";
    EXPECT_FALSE(Progress::RecordWin(0, 1, 10).newBest) << "each difficulty has its own best";
    // As a plain number -1 would beat every time, and difficulty 1 has a 10 s round; 29.5 shows
    // that neither reached this entry.
    EXPECT_FLOAT_EQ(Progress::BestSeconds(0, 0), 29.5f);
}

TEST_F(ProgressStoreTest, DaysMoveWithTheCalendarAndLeaveTheWindowAfterSixtyDays) {
    Progress::Open(path);
    Progress::RecordWin(3, 0, -1);
    Progress::RecordWin(3, 0, -1);
    clockNow += 3 * kDay;
    Progress::RecordWin(3, 0, -1);
    // The last argument counts days back from the clock's today: the new win is on day 0, the
    // first two on day 3.
    EXPECT_EQ(Progress::WonOnDay(3, 0, 0), 1);
    EXPECT_EQ(Progress::WonOnDay(3, 0, 3), 2);
    // Read on a later day without a new win, and after a restart.
    clockNow += 10 * kDay;
    Progress::Close();
    Progress::Open(path);
    EXPECT_EQ(Progress::WonOnDay(3, 0, 10), 1);
    EXPECT_EQ(Progress::WonOnDay(3, 0, 13), 2);
    clockNow += 47 * kDay;  // the first day is now 60 days back
    Progress::Close();
    Progress::Open(path);
    // The first two wins are 3 + 10 + 47 = 60 days old and the third 57. Day 57 is still held,
    // while day 60 reads as 0.
    EXPECT_EQ(Progress::WonOnDay(3, 0, 57), 1);
    EXPECT_EQ(Progress::WonOnDay(3, 0, 60), 0);
    EXPECT_EQ(Progress::RoundsWon(3, 0), 3) << "the total stays";
}

TEST_F(ProgressStoreTest, ADamagedFileIsKeptAsideWithOneErrorAndPlayGoesOnEmpty) {
    // Well-formed JSON with 2 << 20 = 2097152 characters of padding, so its syntax is no reason to
    // refuse it.
    const std::string huge = "{\"pad\": \"" + std::string(2 << 20, 'x') + "\"}";
    // In order: an object cut off midway, a list at the top, a number where the minigames belong,
    // a number too large for a double, an empty file and the oversized one.
    for (const std::string& text : {std::string("{\"minigames\": {\"Memory\": {\"Easy\": {\"roundsWon\": 3"), std::string("[1, 2, 3]"),
                                    std::string("{\"minigames\": 7}"), std::string("{\"starsSeen\": 7e7777777}"), std::string(), huge}) {
        SCOPED_TRACE(text.substr(0, 40));
        // Without this the copy left by the previous text would satisfy the checks below. The log
        // is cleared for the same reason, so that the one error is this text's own.
        fs::remove(path + ".corrupt");
        WriteFile(text);
        log.Clear();
        Progress::Open(path);
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(log.Contains(bs::LogLevel::Error, path + ".corrupt"));
        EXPECT_TRUE(fs::exists(path + ".corrupt"));
        std::string kept;
        ASSERT_TRUE(bs::ReadWholeFile(path + ".corrupt", kept));
        EXPECT_EQ(kept, text) << "the damaged file is kept as it was";
        // The first text names three Easy wins of Memory, minigame 1, before it breaks off; 0
        // shows that nothing is salvaged from a damaged file.
        EXPECT_EQ(Progress::RoundsWon(1, 0), 0);
        // Play goes on and is kept in a new file.
        Progress::RecordWin(1, 0, 12);
        Progress::Close();
        Progress::Open(path);
        EXPECT_EQ(Progress::RoundsWon(1, 0), 1);
        Progress::Close();
        fs::remove(path);
    }
}

TEST_F(ProgressStoreTest, HostileValuesAreSkippedWithOneWarningEachAndTheRestLoads) {
    WriteFile(R"({"version": 1, "minigames": {
      "Memory": {
        "Easy": {"roundsWon": 7, "bestSeconds": 21.5, "lastPlayed": 1781500000,
                 "wonPerDay": {"2026-06-15": 4, "2026-06-14": 3, "2026-06-16": 9, "2026-13-01": 1, "2026-06-10": -2}},
        "Hard": {"roundsWon": -5, "bestSeconds": -3},
        "Normal": {"roundsWon": 99999999999, "lastPlayed": 4000000000},
        "Impossible": {"roundsWon": 2}
      },
      "Chess": {"Easy": {"roundsWon": 3}},
      "Reaction": {"VeryHard": {"roundsWon": "many", "starsSeen": 9}}
    }})");
    Progress::Open(path);
    const int memory = Progress::MinigameIndex("Memory"), reaction = Progress::MinigameIndex("Reaction");
    // Difficulties are numbered Easy 0, Normal 1, Hard 2, VeryHard 3, which is not their order in
    // the text above. The bad days inside this entry don't cost it its good values.
    EXPECT_EQ(Progress::RoundsWon(memory, 0), 7);
    EXPECT_FLOAT_EQ(Progress::BestSeconds(memory, 0), 21.5f);
    EXPECT_EQ(Progress::LastPlayed(memory, 0), 1781500000);
    EXPECT_EQ(Progress::WonOnDay(memory, 0, 0), 4);
    EXPECT_EQ(Progress::WonOnDay(memory, 0, 1), 3);
    EXPECT_EQ(Progress::WonOnDay(memory, 0, 5), 0);
    EXPECT_EQ(Progress::RoundsWon(memory, 2), 0);
    EXPECT_EQ(Progress::BestSeconds(memory, 2), 0);
    EXPECT_EQ(Progress::RoundsWon(memory, 1), 0);
    EXPECT_EQ(Progress::LastPlayed(memory, 1), 0);
    EXPECT_EQ(Progress::RoundsWon(reaction, 3), 0);
    EXPECT_EQ(Progress::StarsSeen(reaction, 3), 0);
    // A future day, a date that is none, a negative day count, -5, -3, a count too big, a time
    // to come, an unknown difficulty, an unknown minigame, a text for a count, 9 stars seen.
    EXPECT_EQ(log.Warnings().size(), 11u);
    for (const char* what : {"2026-06-16 is a day in the future", "2026-13-01 is no date", "unknown minigame \"Chess\"",
                             "Memory.Impossible", "Memory.Hard.roundsWon is -5"})
        EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, what)) << what;
    EXPECT_TRUE(log.Errors().empty());
    // Bad single values don't make the file a damaged one: it is not set aside, unlike a text
    // whose overall shape is wrong.
    EXPECT_FALSE(fs::exists(path + ".corrupt"));
}

TEST_F(ProgressStoreTest, AFolderThatCantBeWrittenIsReportedOnceAndTheRoundsAreWrittenWhenItCan) {
    // A file where the folder should be: nothing can be written below it, not even by root.
    const fs::path blocked = dir / "blocked";
    std::ofstream(blocked) << "not a folder";
    const std::string inside = (blocked / "progress.json").string();
    Progress::Open(inside);
    for (int i = 0; i < 3; ++i) Progress::RecordWin(2, 1, -1);
    // Flush reports whether the rounds reached the disk; the three wins stay in memory when it
    // fails.
    EXPECT_FALSE(Progress::Flush());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(Progress::RoundsWon(2, 1), 3) << "play goes on";
    fs::remove(blocked);
    // The same path now is a folder, and the store was not reopened, so the next write must carry
    // the three held rounds as well as the new one: 3 + 1 = 4.
    fs::create_directories(blocked);
    Progress::RecordWin(2, 1, -1);
    EXPECT_TRUE(Progress::Flush());
    EXPECT_EQ(log.Errors().size(), 1u) << "the retries while it was blocked were not logged";
    EXPECT_TRUE(log.Contains(bs::LogLevel::Info, "saved to " + inside + " again"));
    Progress::Close();
    Progress::Open(inside);
    EXPECT_EQ(Progress::RoundsWon(2, 1), 4) << "the rounds of the blocked time were kept";
}

TEST_F(ProgressStoreTest, RoundsWonInARowEndInOneFileWithAllOfThemOnceFlushed) {
    // The writer thread writes the newest text it holds: whichever texts it skipped, the file
    // that stays holds every round, and no temporary file is left beside it.
    Progress::Open(path);
    // Even rounds go to minigame 0 and odd ones to minigame 1, 100 each, all on VeryHard.
    for (int i = 0; i < 200; ++i) Progress::RecordWin(i % 2, 3, 30.0f);
    EXPECT_EQ(Progress::RoundsWon(0, 3), 100) << "the same run reads what was recorded";
    // The file is written on another thread, so it may be read only after Flush has returned.
    ASSERT_TRUE(Progress::Flush());
    std::string text;
    ASSERT_TRUE(bs::ReadWholeFile(path, text));
    const auto j = nlohmann::json::parse(text);
    EXPECT_EQ(j["minigames"]["SchulteTable"]["VeryHard"]["roundsWon"], 100);
    EXPECT_EQ(j["minigames"]["Memory"]["VeryHard"]["roundsWon"], 100);
    EXPECT_EQ(j["minigames"]["Memory"]["VeryHard"]["wonPerDay"]["2026-06-15"], 100);
    std::vector<std::string> files;
    for (const auto& f : fs::directory_iterator(dir)) files.push_back(f.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"progress.json"});
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ProgressStoreTest, ResetClearsEverythingOnDiskAndAClosedStoreRecordsNothing) {
    // No store is open yet, so this win must vanish instead of turning up after the Open below.
    Progress::RecordWin(0, 0, 5);
    EXPECT_EQ(Progress::RoundsWon(0, 0), 0);
    Progress::Open(path);
    Progress::RecordWin(0, 0, 5);
    Progress::RecordWin(6, 3, -1);
    Progress::ResetAll();
    EXPECT_EQ(Progress::RoundsWon(0, 0), 0);
    // There is no Flush after the reset; Close alone has to bring the cleared state to the disk.
    Progress::Close();
    Progress::Open(path);
    EXPECT_EQ(Progress::RoundsWon(0, 0), 0);
    EXPECT_EQ(Progress::RoundsWon(6, 3), 0);
    EXPECT_EQ(Progress::WonOnDay(6, 3, 0), 0);
}

// Another game on the same folder wrote the file since this one read it: a write adds this
// game's rounds to the file's, keeps the better best time, and this game shows the sum; a
// reset clears what the file held, whoever wrote it.
TEST_F(ProgressStoreTest, AWriteAddsThisGamesRoundsToWhatAnotherGameWroteMeanwhile) {
    Progress::Open(path);
    Progress::RecordWin(0, 2, 30.0f);
    ASSERT_TRUE(Progress::Flush());
    WriteFile(R"({"version": 1, "minigames": {"SchulteTable": {"Hard": {"roundsWon": 7, "starsSeen": 2, "lastPlayed": 0,
                 "bestSeconds": 12.5, "wonPerDay": {"2026-06-15": 7}}}, "Memory": {"Easy": {"roundsWon": 3}}}})");
    Progress::RecordWin(0, 2, 20.0f);
    ASSERT_TRUE(Progress::Flush());
    // The file's 7 plus the one win since the last write make 8. The first win was already written
    // and then overwritten by the other game's text; adding it again would give 9.
    EXPECT_EQ(Progress::RoundsWon(0, 2), 8);
    EXPECT_EQ(Progress::WonOnDay(0, 2, 0), 8);
    // The file's 12.5 s beats both of this game's times, 30 s and 20 s.
    EXPECT_FLOAT_EQ(Progress::BestSeconds(0, 2), 12.5f);
    EXPECT_EQ(Progress::StarsSeen(0, 2), 2);
    EXPECT_EQ(Progress::RoundsWon(1, 0), 3) << "the other game's minigames show too";
    Progress::Close();
    Progress::Open(path);
    EXPECT_EQ(Progress::RoundsWon(0, 2), 8);
    WriteFile(R"({"version": 1, "minigames": {"Memory": {"Easy": {"roundsWon": 9}}}})");
    Progress::ResetAll();
    // Recorded before the reset has been flushed, so clearing the file's 9 Memory rounds must not
    // take this later win with it.
    Progress::RecordWin(2, 0, -1);
    ASSERT_TRUE(Progress::Flush());
    Progress::Close();
    Progress::Open(path);
    EXPECT_EQ(Progress::RoundsWon(1, 0), 0);
    EXPECT_EQ(Progress::RoundsWon(0, 2), 0);
    EXPECT_EQ(Progress::RoundsWon(2, 0), 1) << "a round won after the reset counts";
    EXPECT_TRUE(log.Errors().empty());
}

TEST(ProgressSceneNames, MinigameScenesNameTheirDifficulty) {
    struct Case {
        const char* scene;
        int minigame, difficulty;
    };
    // A bare minigame name means Normal. "DragIntoBucketsVeryHard" also ends in "Hard" and must
    // still give 3, not 2. The last three fail for want of a known minigame, even where a
    // difficulty is named.
    for (const Case& c : {Case{"SchulteTableEasy", 0, 0}, Case{"Memory", 1, 1}, Case{"ReactionHard", 2, 2},
                          Case{"DragIntoBucketsVeryHard", 5, 3}, Case{"StartScreen", -1, -1}, Case{"Hard", -1, -1},
                          Case{"TapGardenEasy", -1, -1}}) {
        int m = -1, d = -1;
        EXPECT_EQ(Progress::ParseSceneName(c.scene, m, d), c.minigame >= 0) << c.scene;
        // For names that are refused only the return value is checked, not what is left in the two
        // outputs.
        if (c.minigame >= 0) {
            EXPECT_EQ(m, c.minigame) << c.scene;
            EXPECT_EQ(d, c.difficulty) << c.scene;
        }
    }
}

}  // namespace
