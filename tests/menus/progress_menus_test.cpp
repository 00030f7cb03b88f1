#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/core/wake.h"
#include "framework/progress_store.h"
#include "menus/gui_minigames_selection.h"
#include "menus/gui_parents_page.h"
#include "services/parental_gate.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

// Recorded wins and the page's idea of today both come from this one instant, so results don't
// depend on the day of the run. Noon also keeps the same date under any time zone offset of less
// than twelve hours.
std::time_t FixedClock() { return 1781524800; }  // noon, 2026-06-15 UTC

// The stars of the selection screen and the parents' page, on the real scenes, with the
// progress file in the test's own folder.
class ProgressMenusTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        null.platform.platform = RuntimePlatform::Android;  // no window-size screen on the way
        Progress::SetClock(&FixedClock);
        progressPath = TempDir() + "/progress.json";
        Progress::Open(progressPath);
    }
    void TearDown() override {
        Progress::Close();
        Progress::SetClock(nullptr);
        MenusTest::TearDown();
    }
    void Win(const char* minigame, int difficulty, int rounds) {
        for (int i = 0; i < rounds; ++i) Progress::RecordWin(Progress::MinigameIndex(minigame), difficulty, -1);
    }
    int GameIndex(const GUIMinigamesSelection* menu, const char* sceneName) const {
        for (size_t i = 0; i < menu->games.size(); ++i)
            if (menu->games[i].sceneName == sceneName) return static_cast<int>(i);
        return -1;
    }
    std::string progressPath;
};

TEST_F(ProgressMenusTest, CardsShowTheStarsOfTheSelectedDifficultyAndOnlyNewOnesPopIn) {
    Win("Memory", 0, 5);  // two stars at Easy
    Win("Reaction", 0, 15);
    Win("Memory", 2, 1);
    Launch("MinigamesSelection");
    auto* menu = Find<GUIMinigamesSelection>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Difficulty(), 0);
    const int memory = GameIndex(menu, "Memory"), reaction = GameIndex(menu, "Reaction"), schulte = GameIndex(menu, "SchulteTable");
    EXPECT_EQ(menu->Stars().StarsOf(memory), 2);
    EXPECT_EQ(menu->Stars().StarsOf(reaction), 3);
    EXPECT_EQ(menu->Stars().StarsOf(schulte), 0);
    EXPECT_EQ(menu->Stars().NewStarsOf(memory), 2);
    EXPECT_TRUE(menu->Stars().IsAnimating());
    EXPECT_TRUE(Wake::AnimatingThisFrame()) << "the popping star keeps the frame loop awake";
    RunSeconds(2);
    EXPECT_FALSE(menu->Stars().IsAnimating()) << "the entrance is short";
    EXPECT_FALSE(Wake::AnimatingThisFrame()) << "and then the screen may sleep";
    // A chime as each star lands: the first and second stars of both cards together, then the
    // third of the quick-eyes card.
    ASSERT_NE(menu->audioStarEarned, nullptr);
    EXPECT_EQ(null.audio.CountPlayed(menu->audioStarEarned), 3);

    // Another difficulty shows its own stars.
    TapRect(menu->RectDifficultyLevel(2));
    EXPECT_EQ(menu->Stars().StarsOf(memory), 1);
    EXPECT_EQ(menu->Stars().StarsOf(reaction), 0);
    // Back to Easy, the difficulty of all the wins the rest of this test adds and counts.
    TapRect(menu->RectDifficultyLevel(0));

    // A screen left before its new stars landed shows them again next time.
    Win("Correction", 0, 1);
    Launch("MinigamesSelection");
    menu = Find<GUIMinigamesSelection>();
    EXPECT_EQ(menu->Stars().NewStarsOf(GameIndex(menu, "Correction")), 1);
    Launch("StartScreen");
    Launch("MinigamesSelection");
    menu = Find<GUIMinigamesSelection>();
    EXPECT_EQ(menu->Stars().NewStarsOf(GameIndex(menu, "Correction")), 1);
    // Lets the Correction star land, so that it counts as seen and adds no chime to the next run's
    // count.
    RunSeconds(2);

    // A new run: the stars seen stay seen; a third star earned since then is the only new one.
    Win("Memory", 0, 10);
    // Memory now has 5 + 10 = 15 Easy wins, the count that gave Reaction three stars. Closing
    // before the restart and reopening by path means only the file carries the stars, and which
    // were seen, into the new run.
    Progress::Close();
    Restart();
    Progress::Open(progressPath);
    Launch("MinigamesSelection");
    menu = Find<GUIMinigamesSelection>();
    EXPECT_EQ(menu->Stars().StarsOf(memory), 3);
    EXPECT_EQ(menu->Stars().NewStarsOf(memory), 1);
    EXPECT_EQ(menu->Stars().NewStarsOf(reaction), 0);
    EXPECT_EQ(menu->Stars().StarsOf(reaction), 3);
    RunSeconds(2);
    EXPECT_EQ(null.audio.CountPlayed(menu->audioStarEarned), 1) << "this run's clip, for the one new star";
}

TEST_F(ProgressMenusTest, TheParentsButtonLeadsThroughTheAdultCheckToThePage) {
    Launch("StartScreen");
    auto* start = Find<GUIStartScreen>();
    ASSERT_NE(start, nullptr);
    TapRect(start->rectParentsBtn);
    ASSERT_TRUE(ParentalGate::IsShown());
    EXPECT_EQ(Scene(), "StartScreen");
    ParentalGate* gate = ParentalGate::instance();
    const auto& replies = gate->Replies();
    const int right = static_cast<int>(std::find(replies.begin(), replies.end(), gate->CorrectReply()) - replies.begin());
    TapRect(gate->RectReplies()[static_cast<size_t>((right + 1) % ParentalGate::NUM_REPLIES)]);
    EXPECT_TRUE(ParentalGate::IsShown()) << "a wrong sum keeps the page closed";
    EXPECT_EQ(Scene(), "StartScreen");
    TapRect(gate->RectClose());
    EXPECT_FALSE(ParentalGate::IsShown());
    EXPECT_EQ(Scene(), "StartScreen") << "closing the check opens nothing";

    TapRect(start->rectParentsBtn);
    gate = ParentalGate::instance();
    ASSERT_NE(gate, nullptr);
    const auto& again = gate->Replies();
    TapRect(gate->RectReplies()[static_cast<size_t>(std::find(again.begin(), again.end(), gate->CorrectReply()) - again.begin())]);
    EXPECT_EQ(Scene(), "ParentsPage");
    auto* page = Find<GUIParentsPage>();
    ASSERT_NE(page, nullptr);
    TapRect(page->RectClose());
    EXPECT_EQ(Scene(), "StartScreen");
}

TEST_F(ProgressMenusTest, ResetClearsProgressOnlyAfterTheConfirmation) {
    Win("SchulteTable", 1, 4);
    // Index 0 is SchulteTable, so this is its fifth win at difficulty 1: 4 + 1 gives the 5
    // expected from ChartTop and RoundsWon.
    Progress::RecordWin(0, 1, 20);
    Launch("ParentsPage");
    auto* page = Find<GUIParentsPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ChartTop(), 5);

    TapRect(page->RectReset());
    EXPECT_TRUE(page->IsConfirmingReset());
    EXPECT_EQ(Progress::RoundsWon(0, 1), 5) << "the button only asks";
    TapRect(page->RectConfirmNo());
    EXPECT_FALSE(page->IsConfirmingReset());
    TapRect(page->RectReset());
    Escape();
    EXPECT_FALSE(page->IsConfirmingReset()) << "Escape closes the question, not the page";
    EXPECT_EQ(Scene(), "ParentsPage");
    EXPECT_EQ(Progress::RoundsWon(0, 1), 5);
    // While the question is up, the buttons behind it take nothing.
    TapRect(page->RectReset());
    TapRect(page->RectClose());
    EXPECT_EQ(Scene(), "ParentsPage");

    // The question is still open here, as the tap on the close button behind it was swallowed.
    TapRect(page->RectConfirmYes());
    EXPECT_FALSE(page->IsConfirmingReset());
    EXPECT_EQ(Progress::RoundsWon(0, 1), 0);
    EXPECT_EQ(Progress::BestSeconds(0, 1), 0);
    EXPECT_EQ(page->ChartTop(), 1) << "the page shows the empty progress at once";
    Progress::Close();
    Progress::Open(progressPath);
    EXPECT_EQ(Progress::RoundsWon(0, 1), 0) << "and the file holds it";
}

TEST_F(ProgressMenusTest, TheParentsPageFitsEveryScreenFromTheSmallestToTheWidestAndUpright) {
    Win("Memory", 0, 3);
    for (Vec2 size : {Vec2{480, 320}, Vec2{800, 480}, Vec2{1024, 768}, Vec2{1280, 1024}, Vec2{1920, 1080}, Vec2{2400, 1080},
                      Vec2{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        null.renderer.SetScreenSize(size);
        RunFrames(1);
        // GUIScale and Popup outlive a scene, so both are reset once a frame has run at the new
        // size; otherwise values from the previous size could shape this layout.
        GUIScale::Reset();
        Popup::Reset();
        Launch("ParentsPage");
        auto* page = Find<GUIParentsPage>();
        ASSERT_NE(page, nullptr);
        const Rect screen{0, 0, size.x, size.y};
        // Half a pixel of slack on each side absorbs rounding in scaled coordinates.
        auto inside = [&](const Rect& r) {
            return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.xMax() <= screen.xMax() + 0.5f && r.yMax() <= screen.yMax() + 0.5f;
        };
        EXPECT_TRUE(inside(page->RectClose()));
        EXPECT_TRUE(inside(page->RectReset()));
        EXPECT_LE(page->RectClose().xMax(), page->RectReset().x);
        const int rows = static_cast<int>(page->games.size());
        for (int i = 0; i < rows; ++i) {
            const Rect chart = page->ChartRect(i);
            EXPECT_TRUE(inside(chart)) << "row " << i;
            // 14 bars at 8 px each need at least 112 px, even on the 480 px wide screen.
            EXPECT_GE(chart.width, 14 * 8.0f) << "room for 14 bars";
            EXPECT_GE(chart.y, page->RectReset().yMax()) << "row " << i;
            if (i > 0) {
                EXPECT_GE(chart.y, page->ChartRect(i - 1).yMax()) << "rows apart";
            }
        }
        TapRect(page->RectReset());
        ASSERT_TRUE(page->IsConfirmingReset());
        EXPECT_TRUE(inside(page->RectConfirmYes()));
        EXPECT_TRUE(inside(page->RectConfirmNo()));
        EXPECT_LE(page->RectConfirmNo().xMax(), page->RectConfirmYes().x);
        // Answering No keeps the three Memory wins, which are recorded only once, before the loop,
        // for the check below at every size.
        TapRect(page->RectConfirmNo());
        EXPECT_EQ(Progress::RoundsWon(1, 0), 3);
    }
}

// The grown-ups learn that nothing outlives the visit only when that is so: told by the run at
// its start, or by the browser's page through the environment; the note covers no chart.
TEST_F(ProgressMenusTest, ThePageSaysSoOnlyWhenProgressIsNotKept) {
    struct Case {
        const char* name;
        bool kept;
        const char* refused;  // BRAINSPROUTS_STORAGE_REFUSED, nullptr: unset
        bool note;
    };
    for (const Case& c : {Case{"kept", true, nullptr, false}, Case{"empty variable", true, "", false},
                          Case{"no data folder", false, nullptr, true}, Case{"storage refused", true, "1", true}}) {
        for (Vec2 size : {Vec2{480, 320}, Vec2{720, 1280}}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(size.x)));
            Progress::SetKeptAcrossRuns(c.kept);
            if (c.refused) setenv("BRAINSPROUTS_STORAGE_REFUSED", c.refused, 1);
            else unsetenv("BRAINSPROUTS_STORAGE_REFUSED");
            null.renderer.SetScreenSize(size);
            RunFrames(1);
            GUIScale::Reset();
            Launch("ParentsPage");
            auto* page = Find<GUIParentsPage>();
            ASSERT_NE(page, nullptr);
            const Rect note = page->RectNote();
            EXPECT_EQ(note.height > 0, c.note);
            if (c.note) {
                // Under the last row or above the first, never over a chart.
                const Rect first = page->ChartRect(0), last = page->ChartRect(static_cast<int>(page->games.size()) - 1);
                EXPECT_TRUE(note.y >= last.yMax() || note.yMax() <= first.y);
                EXPECT_LE(note.yMax(), size.y);
                EXPECT_GE(note.x, 0);
                EXPECT_LE(note.xMax(), size.x);
            }
        }
    }
    Progress::SetKeptAcrossRuns(true);
    unsetenv("BRAINSPROUTS_STORAGE_REFUSED");
}

// A best round under a second is a best time like any other; "00:00" would read as none.
TEST_F(ProgressMenusTest, BestTimesReadAsTheChildPlayedThem) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{0, "\xE2\x80\x93"}, {-1, "\xE2\x80\x93"}, {0.05f, "<1 s"}, {0.999f, "<1 s"},
                 {1, "00:01"}, {75.4f, "01:15"}, {601, "10:01"}};
    for (const auto& c : cases) EXPECT_EQ(GUIParentsPage::BestTimeText(c.seconds), c.shown) << c.seconds;

    Progress::RecordWin(Progress::MinigameIndex("Reaction"), 0, 0.6f);
    Launch("ParentsPage");
    RunFrames(2);
    EXPECT_TRUE(null.renderer.DrewText("<1 s"));
    EXPECT_FALSE(null.renderer.DrewText("00:00"));
}

// The chart's columns are named by their day of the month, today at the right, back across the
// start of a month; where a column is too narrow for two digits every second one is named, and
// each name stands over its own column.
TEST_F(ProgressMenusTest, TheChartNamesItsDays) {
    // The fixed clock is noon of 15 June.
    EXPECT_EQ(GUIParentsPage::DayLabel(0), "15");
    EXPECT_EQ(GUIParentsPage::DayLabel(13), "2");
    EXPECT_EQ(GUIParentsPage::DayLabel(15), "31");
    Win("Memory", 0, 2);
    for (Vec2 size : {Vec2{480, 320}, Vec2{1920, 1080}, Vec2{720, 1280}, Vec2{320, 480}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        null.renderer.SetScreenSize(size);
        Launch("ParentsPage");
        auto* page = Find<GUIParentsPage>();
        ASSERT_NE(page, nullptr);
        RunFrames(1);
        const int step = page->DayLabelStep();
        EXPECT_TRUE(step == 1 || step == 2) << step;
        const Rect axis = page->RectDayAxis();
        EXPECT_LE(axis.yMax(), page->ChartRect(0).y) << "above the first row";
        int named = 0;
        for (const auto& t : null.renderer.lastTexts) {
            if (t.rect.y < axis.y - 0.5f || t.rect.yMax() > axis.yMax() + 0.5f) continue;
            int daysAgo = -1;
            for (int d = 0; d < GUIParentsPage::CHART_DAYS; ++d)
                if (t.text == page->DayLabelOf(d)) daysAgo = d;
            ASSERT_GE(daysAgo, 0) << t.text;
            EXPECT_EQ(daysAgo % step, 0) << t.text;
            const Rect bar = page->BarSlot(0, daysAgo);
            const float centre = t.rect.x + t.rect.width * 0.5f, barCentre = bar.x + bar.width * 0.5f;
            // The two end columns' names may be pushed inwards to stay over the chart.
            EXPECT_NEAR(centre, barCentre, bar.width * (daysAgo == 0 || daysAgo == 13 ? 2.0f : 0.1f)) << t.text;
            ++named;
        }
        EXPECT_EQ(named, (GUIParentsPage::CHART_DAYS + step - 1) / step);
    }
}

}  // namespace
