/*
 * Tests the list of children and what belongs to each: a progress file, a difficulty in the
 * preferences and the hint of the run. Each fixture test has a folder of its own, where
 * profiles.json holds the list and the first child keeps progress.json. Opening the list also
 * opens the first child's progress, and selecting another child moves the progress store to that
 * child's file, so the Progress calls here speak of whoever was selected last. A restart is played
 * by closing the store and opening the list again. The last tests need no folder and check the
 * rules for keys, names and the list's text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "framework/level_nudge.h"
#include "framework/profiles.h"
#include "framework/progress_store.h"

namespace {

namespace fs = std::filesystem;

// Noon on 2026-06-15 (UTC), the day the fixture of a game from before profiles was written.
std::atomic<std::time_t> clockNow{1781524800};
// SetClock takes a plain function, which can hold no state, so the time lives in a global that
// SetUp puts back.
std::time_t FixedClock() { return clockNow; }

// Read in binary so that two readings can be compared byte for byte. A file that is not there
// gives an empty text.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test programs running at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() / ("brainsprouts-profiles-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        first = (dir / "progress.json").string();
        clockNow = 1781524800;
        Progress::SetClock(&FixedClock);
        bs::Prefs::Open("");
    }
    void TearDown() override {
        // Both are closed before the folder goes, since an open store could still write into it.
        Profiles::Close();
        Progress::Close();
        Progress::SetClock(nullptr);
        bs::Prefs::Open("");
        fs::remove_all(dir);
    }
    // Quits and starts again on the same folder.
    void Restart() {
        // Closing first puts wins not yet written into the files that Open then reads. The
        // preferences stay open throughout.
        Progress::Close();
        Profiles::Open(first);
    }
    // Counts from the start of the test, so a test that expects an error in a loop has to compare
    // with the count before.
    int ErrorLines() const {
        int n = 0;
        for (const bs::LogLine& l : log.Lines()) n += l.level == bs::LogLevel::Error;
        return n;
    }

    fs::path dir;
    std::string first;
    bs::LogCapture log;
};

TEST_F(ProfilesTest, AProgressFileFromBeforeProfilesIsTheFirstChildsFieldForField) {
    fs::copy_file(fs::path(BRAINSPROUTS_SOURCE_DIR) / "tests/framework/fixtures/progress_before_profiles.json", first);
    const std::string before = ReadText(first);
    // Set before Open and under the bare name: the first child goes on using the key without an
    // id, so nothing has to be moved.
    bs::Prefs::SetInt("minigames_difficulty", 3);
    Profiles::Open(first);
    ASSERT_EQ(Profiles::Count(), 1);
    EXPECT_EQ(Profiles::CurrentId(), Profiles::FIRST_ID);
    EXPECT_EQ(Profiles::Current().picture, Profiles::DEFAULT_PICTURE);
    EXPECT_EQ(Profiles::Difficulty(), 3) << "the difficulty chosen before stays the first child's";

    // Looked up by name, so the expectations do not depend on the order of the minigames.
    const int memory = Progress::MinigameIndex("Memory"), schulte = Progress::MinigameIndex("SchulteTable");
    struct Expect {
        int minigame, difficulty, roundsWon, starsSeen;
        float best;
        std::int64_t lastPlayed;
        std::vector<std::pair<int, int>> days;  // days ago, rounds won
    };
    // The days of a row add up to its rounds won, as in 7 + 6 + 4 = 17.
    const Expect cases[] = {
        {memory, 0, 17, 3, 31.25f, 1781438400, {{0, 7}, {1, 6}, {14, 4}}},
        {memory, 3, 2, 1, 0, 1781524000, {{0, 2}}},
        {schulte, 1, 5, 2, 12.5f, 1780000000, {{18, 5}}},
    };
    // Read through the store and through the parents' page's view of the child: the same.
    const Progress::Table table = Profiles::ProgressOf(Profiles::FIRST_ID);
    for (const Expect& c : cases) {
        SCOPED_TRACE(std::string(Progress::MINIGAMES[static_cast<size_t>(c.minigame)]) + " " + std::to_string(c.difficulty));
        EXPECT_EQ(Progress::RoundsWon(c.minigame, c.difficulty), c.roundsWon);
        EXPECT_EQ(Progress::StarsSeen(c.minigame, c.difficulty), c.starsSeen);
        EXPECT_FLOAT_EQ(Progress::BestSeconds(c.minigame, c.difficulty), c.best);
        EXPECT_EQ(Progress::LastPlayed(c.minigame, c.difficulty), c.lastPlayed);
        // Checking the listed days alone would miss rounds that landed on another day; the sum
        // over every day kept finds them.
        int total = 0;
        for (int k = 0; k < Progress::DAYS_KEPT; ++k) total += Progress::WonOnDay(c.minigame, c.difficulty, k);
        int expected = 0;
        for (const auto& [daysAgo, n] : c.days) {
            EXPECT_EQ(Progress::WonOnDay(c.minigame, c.difficulty, daysAgo), n) << daysAgo << " days ago";
            expected += n;
        }
        EXPECT_EQ(total, expected) << "no rounds on other days";
        const Progress::Entry& e = table[static_cast<size_t>(c.minigame)][static_cast<size_t>(c.difficulty)];
        EXPECT_EQ(e.roundsWon, c.roundsWon);
        EXPECT_FLOAT_EQ(e.bestSeconds, c.best);
        EXPECT_EQ(e.lastPlayed, c.lastPlayed);
    }
    EXPECT_EQ(Progress::RoundsWon(memory, 1), 0);

    // A second child comes and plays; the first child's file is not touched by any of it.
    const int second = Profiles::Add("animal-fox", "Ada");
    ASSERT_GT(second, Profiles::FIRST_ID);
    ASSERT_TRUE(Profiles::Select(second));
    // The same minigame and difficulty as the first case, with a better time than its 31.25.
    // Written to the wrong file, this win would change both the count and the best.
    Progress::RecordWin(memory, 0, 20);
    // Without the flush the comparison could run before anything was written and prove nothing.
    ASSERT_TRUE(Progress::Flush());
    EXPECT_EQ(ReadText(first), before);
    EXPECT_EQ(Profiles::Difficulty(), 0) << "a new child starts on the easiest";
    EXPECT_EQ(bs::Prefs::GetInt("minigames_difficulty"), 3);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(ProfilesTest, StarsTimesDaysAndDifficultyArePerChildAndSurviveARestart) {
    Profiles::Open(first);
    const int a = Profiles::CurrentId();
    const int b = Profiles::Add();
    // Add answers 0 when it refuses, and ids of children are above that.
    ASSERT_NE(b, 0);
    EXPECT_NE(Profiles::Find(b)->picture, Profiles::Find(a)->picture) << "a new child gets a picture of their own";
    Progress::RecordWin(2, 0, 9.5f);
    Profiles::SetDifficulty(2);
    ASSERT_TRUE(Profiles::Select(b));
    EXPECT_EQ(Progress::RoundsWon(2, 0), 0);
    EXPECT_EQ(Profiles::Difficulty(), 0);
    // The times fall from 30 to 26, so the best is the last one, 26.
    for (int i = 0; i < 5; ++i) Progress::RecordWin(2, 0, 30.0f - static_cast<float>(i));
    Profiles::SetDifficulty(1);
    ASSERT_TRUE(Profiles::Select(a));
    EXPECT_EQ(Progress::RoundsWon(2, 0), 1);
    EXPECT_FLOAT_EQ(Progress::BestSeconds(2, 0), 9.5f);
    EXPECT_EQ(Profiles::Difficulty(), 2);
    // Child a is playing by now, so this cannot come from the open store's own counts, which are
    // a's.
    EXPECT_EQ(Profiles::ProgressOf(b)[2][0].roundsWon, 5) << "the other child's page, read from their file";

    Restart();
    ASSERT_EQ(Profiles::Count(), 2);
    // Which child played last is not kept: b was not playing at the restart either, so the check
    // that matters is b's data after the next Select.
    EXPECT_EQ(Profiles::CurrentId(), a) << "a new run starts on the first child";
    EXPECT_EQ(Progress::RoundsWon(2, 0), 1);
    ASSERT_TRUE(Profiles::Select(b));
    EXPECT_EQ(Progress::RoundsWon(2, 0), 5);
    EXPECT_FLOAT_EQ(Progress::BestSeconds(2, 0), 26.0f);
    EXPECT_EQ(Progress::WonOnDay(2, 0, 0), 5);
    EXPECT_EQ(Profiles::Difficulty(), 1);
}

TEST_F(ProfilesTest, SelectingAnotherChildForgetsTheRunsHintAndCountsAsAChange) {
    Profiles::Open(first);
    const int b = Profiles::Add();
    LevelNudge::NoteWin(0, 2, 3, Progress::MAX_STARS);
    ASSERT_EQ(LevelNudge::GlowingTab(), 1);
    // Selecting the child already playing succeeds but must leave this number alone. For another
    // child it only has to grow, by whatever amount.
    const auto revision = Profiles::Revision();
    EXPECT_TRUE(Profiles::Select(Profiles::CurrentId())) << "the child playing, again";
    EXPECT_EQ(LevelNudge::GlowingTab(), 1);
    EXPECT_EQ(Profiles::Revision(), revision);
    EXPECT_FALSE(Profiles::Select(99));
    ASSERT_TRUE(Profiles::Select(b));
    EXPECT_EQ(LevelNudge::GlowingTab(), -1);
    EXPECT_GT(Profiles::Revision(), revision);
}

TEST_F(ProfilesTest, RenameAndPictureAreKeptAndBadOnesRefused) {
    Profiles::Open(first);
    const int id = Profiles::CurrentId();
    // Spaces at the ends and the line break are dropped, and the cleaned name is the one stored.
    EXPECT_TRUE(Profiles::Rename(id, "  Mia\n "));
    EXPECT_TRUE(Profiles::SetPicture(id, "animal-owl"));
    EXPECT_FALSE(Profiles::SetPicture(id, "../../etc/passwd"));
    EXPECT_FALSE(Profiles::SetPicture(77, "animal-cat"));
    EXPECT_FALSE(Profiles::Rename(77, "Nobody"));
    // A key that breaks the rule makes Add refuse the whole child, not just the picture.
    EXPECT_EQ(Profiles::Add("Animal Fox"), 0);
    Restart();
    EXPECT_EQ(Profiles::Current().name, "Mia");
    EXPECT_EQ(Profiles::Current().picture, "animal-owl");
    // An empty name is allowed and has to survive a restart like any other.
    EXPECT_TRUE(Profiles::Rename(id, ""));
    Restart();
    EXPECT_EQ(Profiles::Current().name, "");
}

TEST_F(ProfilesTest, AtMostSixAndAnIdIsNeverGivenAgainAfterARemoval) {
    Profiles::Open(first);
    std::vector<int> ids = {Profiles::CurrentId()};
    // Starts at 1 because Open has already made the first child, so five are added.
    for (int i = 1; i < Profiles::MAX_PROFILES; ++i) ids.push_back(Profiles::Add());
    EXPECT_EQ(Profiles::Add(), 0) << "a seventh child";
    EXPECT_EQ(Profiles::Count(), Profiles::MAX_PROFILES);
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_GT(ids[i], ids[i - 1]);
    // The highest id is the one removed on purpose. If the next id were worked out from the
    // children left, it would be given again after the restart; the file has to remember it.
    ASSERT_TRUE(Profiles::Remove(ids.back()));
    Restart();
    const int again = Profiles::Add();
    EXPECT_GT(again, ids.back()) << "the removed child's id stays theirs";
}

TEST_F(ProfilesTest, RemovingAChildRemovesTheirProgressAndSettingsAndNeverTheLastChild) {
    Profiles::Open(first);
    const int a = Profiles::CurrentId();
    const int b = Profiles::Add("animal-frog");
    ASSERT_TRUE(Profiles::Select(b));
    Profiles::SetDifficulty(3);
    Progress::RecordWin(1, 3, -1);  // still on its way to the disk when the child goes
    const std::string bFile = Profiles::ProgressPath(b);
    EXPECT_NE(bFile, first);
    ASSERT_TRUE(Profiles::Remove(b));
    EXPECT_EQ(Profiles::CurrentId(), a) << "the child playing was removed";
    // Gives a write still waiting for the removed child its chance to run, since it would bring
    // the file back.
    ASSERT_TRUE(Progress::Flush());
    EXPECT_FALSE(fs::exists(bFile));
    EXPECT_FALSE(bs::Prefs::HasKey(Profiles::KeyFor(Profiles::DIFFICULTY_KEY, b)));
    // The win was recorded while b was playing and must not move to the child who takes over.
    EXPECT_EQ(Progress::RoundsWon(1, 3), 0) << "the first child's progress";
    // The only child left cannot be removed, and b is refused because it is already gone.
    EXPECT_FALSE(Profiles::Remove(a));
    EXPECT_FALSE(Profiles::Remove(b));
    EXPECT_EQ(Profiles::Count(), 1);
}

TEST_F(ProfilesTest, AChangeMadeByAnotherGameIsSeenOnReloadAndNotUndoneByOurs) {
    Profiles::Open(first);
    const int b = Profiles::Add("animal-cat", "Ben");
    // The other game: its own list, read from the same file.
    const std::string ours = ReadText(dir / "profiles.json");
    // One process plays both games in turn: opening again gives the other game's list, and the two
    // texts saved let the file be switched between them.
    Profiles::Open(first);
    const int c = Profiles::Add("animal-bear", "Cleo");
    ASSERT_TRUE(Profiles::Remove(b));
    const std::string theirs = ReadText(dir / "profiles.json");
    // Back to ours, which still shows Ben: a rename of ours is made on what the file holds now.
    std::ofstream(dir / "profiles.json") << ours;
    Profiles::Open(first);
    // The file changes while the list is open, so memory still has Ben and the disk has Cleo. The
    // temporary stream closes at the end of the statement, so the text is on the disk before the
    // next call.
    std::ofstream(dir / "profiles.json") << theirs;
    ASSERT_NE(Profiles::Find(b), nullptr);
    // Rename reads the file again before it changes anything. Written from memory instead, the
    // list would bring Ben back and lose Cleo.
    EXPECT_FALSE(Profiles::Rename(b, "Benny")) << "Ben was removed by the other game";
    EXPECT_EQ(Profiles::Find(b), nullptr);
    ASSERT_NE(Profiles::Find(c), nullptr);
    EXPECT_EQ(Profiles::Find(c)->name, "Cleo");
    EXPECT_TRUE(Profiles::Rename(c, "Cleo M."));
    Restart();
    EXPECT_EQ(Profiles::Find(c)->name, "Cleo M.");
}

TEST_F(ProfilesTest, ADamagedListIsKeptAsideInOneLineAndTheChildrenAreFoundFromTheirProgress) {
    // In turn: text cut short, a list at the top, profiles that are no list, an empty list, and a
    // list whose only entry has no usable id.
    const std::string damaged[] = {"{\"profiles\": [", "[1, 2]", "{\"profiles\": {}}", "{\"profiles\": []}",
                                   "{\"profiles\": [{\"id\": -4}]}"};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // Made anew for each text, so that a .corrupt file left by the one before cannot pass the
        // check.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "progress-4.json") << R"({"version": 1, "minigames": {"Reaction": {"Hard": {"roundsWon": 6}}}})";
        std::ofstream(dir / "progress-9.json") << R"({"version": 1, "minigames": {}})";
        std::ofstream(dir / "progress-x.json") << "{}";
        std::ofstream(dir / "profiles.json") << text;
        const int errorsBefore = ErrorLines();
        Profiles::Open(first);
        EXPECT_EQ(ErrorLines(), errorsBefore + 1);
        EXPECT_TRUE(fs::exists(dir / "profiles.json.corrupt"));
        // The first child is there even without a progress.json, 4 and 9 come from the file names,
        // and progress-x.json is passed over because x is no number.
        ASSERT_EQ(Profiles::Count(), 3);
        EXPECT_EQ(Profiles::All()[0].id, Profiles::FIRST_ID);
        EXPECT_EQ(Profiles::All()[1].id, 4);
        EXPECT_EQ(Profiles::All()[2].id, 9);
        ASSERT_TRUE(Profiles::Select(4));
        EXPECT_EQ(Progress::RoundsWon(2, 2), 6);
        EXPECT_GT(Profiles::Add(), 9) << "no id of a child found is given again";
        // The store has child 4's file open, and the next turn deletes the folder.
        Progress::Close();
    }
}

TEST_F(ProfilesTest, WithoutAFileTheListLivesInMemoryAndLeavesTheProgressStoreAlone) {
    // Profiles::Open is not called in this test, so the list has no file to go with it.
    Progress::Open("");
    Progress::RecordWin(0, 0, -1);
    const int b = Profiles::Add("sprout-red");
    ASSERT_NE(b, 0);
    ASSERT_TRUE(Profiles::Select(b));
    EXPECT_EQ(Profiles::ProgressPath(b), "");
    // Another child is selected, yet the win recorded before is still there: without a file,
    // Select does not switch the store.
    EXPECT_EQ(Progress::RoundsWon(0, 0), 1);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(ProfileListTest, PictureKeysAreAKindAndANameInLowerCaseWords) {
    // At least two words are needed, joined by single hyphens, of a to z and digits. The last key
    // has only allowed characters and fails by its length of 33.
    const std::pair<const char*, bool> cases[] = {
        {"animal-fox", true},   {"sprout-green", true}, {"animal-red-panda", true}, {"sprout-2", true},
        {"fox", false},         {"", false},            {"Animal-fox", false},      {"animal--fox", false},
        {"animal-fox-", false}, {"-fox", false},        {"animal_fox", false},      {"animal/fox", false},
        {"../x-y", false},      {"animal-f\xc3\xb6x", false}, {"animal-abcdefghijklmnopqrstuvwxyz", false},
    };
    for (const auto& [key, ok] : cases) EXPECT_EQ(Profiles::IsPictureKey(key), ok) << key;
    // The pictures on offer have to pass the rule that Add and SetPicture apply.
    for (const char* key : Profiles::PICTURES) EXPECT_TRUE(Profiles::IsPictureKey(key)) << key;
}

TEST(ProfileListTest, NamesKeepLettersOfAnyScriptAndLoseControlsBrokenBytesAndExcess) {
    // The limit is 24 characters, not bytes: an accented letter of two bytes and 23 plain ones are
    // kept, 25 bytes in all. Some literals are split because a hex escape takes in every hex digit
    // that follows, such as the B.
    const std::pair<std::string, std::string> cases[] = {
        {"  Mia  ", "Mia"},
        {"Jos\xc3\xa9\tLuis", "Jos\xc3\xa9Luis"},
        {"\xe5\xb0\x8f\xe6\x98\x8e", "\xe5\xb0\x8f\xe6\x98\x8e"},
        {"A\xff\xc3" "B", "AB"},             // a stray byte and a cut sequence
        {"\xc0\xaf" "x", "x"},               // an overlong '/'
        {"a\xc2\x85" "b", "ab"},             // a C1 control
        {std::string(30, 'z'), std::string(24, 'z')},
        {"\xc3\xa9" + std::string(30, 'e'), "\xc3\xa9" + std::string(23, 'e')},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Profiles::CleanName(in), out) << in;
}

TEST(ProfileListTest, AFileIsReadBackAsWrittenAndOddEntriesAreMendedOneByOne) {
    Profiles::List list;
    list.profiles = {{1, "sprout-green", "Mia"}, {5, "animal-fox", ""}, {7, "animal-kiwi", "\xe5\xb0\x8f"}};
    // Higher than the largest id plus one, 8, so the round trip shows that the number itself is
    // stored.
    list.nextId = 12;
    Profiles::List back;
    std::vector<std::string> warnings;
    // ParseList returns an empty text on success; what it could mend goes into the warnings.
    ASSERT_EQ(Profiles::ParseList(Profiles::SerialiseList(list), back, warnings), "");
    EXPECT_EQ(back, list);
    EXPECT_TRUE(warnings.empty());

    const std::string odd = R"({"nextId": 3, "profiles": [
        {"id": 1, "picture": "sprout-green"},
        {"id": 1, "picture": "animal-cat"},
        {"id": 8, "picture": "Animal Cat", "name": 5},
        "child",
        {"id": 2, "picture": "animal-owl"}, {"id": 3, "picture": "sprout-red"}, {"id": 4, "picture": "sprout-blue"},
        {"id": 6, "picture": "animal-frog"}, {"id": 10, "picture": "animal-bear"}]})";
    ASSERT_EQ(Profiles::ParseList(odd, back, warnings), "");
    // Kept are 1, 8, 2, 3, 4 and 6. Entries that cannot be used take no place, so the limit of six
    // is reached only at 10.
    ASSERT_EQ(back.profiles.size(), 6u);
    EXPECT_EQ(back.profiles[1].id, 8);
    EXPECT_EQ(back.profiles[1].name, "");
    for (const Profiles::Profile& p : back.profiles) EXPECT_TRUE(Profiles::IsPictureKey(p.picture)) << p.id;
    // The unusable picture is replaced by one that differs from the first child's.
    EXPECT_NE(back.profiles[1].picture, back.profiles[0].picture);
    // The largest id kept is 8, so the 3 in the file is raised to 9. The dropped child 10 does not
    // count.
    EXPECT_EQ(back.nextId, 9) << "above every id kept";
    // Duplicate, bad picture, bad name, no object, a seventh child (10), nextId too low.
    EXPECT_EQ(warnings.size(), 6u);
}

}  // namespace
