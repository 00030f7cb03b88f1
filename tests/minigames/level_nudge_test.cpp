// The hint at another difficulty, played through the real scenes: rounds won and left in the
// minigames, then what the selection screen shows and says.
#include <gtest/gtest.h>

#include <string>

#include "engine/imgui/focus.h"
#include "framework/level_nudge.h"
#include "framework/progress_store.h"
#include "menus/gui_minigames_selection.h"
#include "minigames/game_schulte_table.h"
#include "tests/minigames/minigame_fixture.h"

using namespace bs;

namespace {

class LevelNudgeTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        Progress::Open(TempDir() + "/progress.json");
    }
    void TearDown() override {
        Progress::Close();
        MinigameTest::TearDown();
    }
    // Taps the numbers in order: the round is won.
    void WinSchulteRound() {
        auto* game = FindObjectOfType<GameSchulteTable>();
        ASSERT_NE(game, nullptr);
        for (const auto& sprite : game->spritesCorrectSequence) {
            TapObject(sprite.get());
            RunSeconds(0.2);
        }
        ASSERT_FALSE(game->IsInteractable()) << "the round is won";
    }
    // Escape, as a child leaves a minigame: the selection screen opens.
    GUIMinigamesSelection* Leave() {
        PressKey(Key::Escape);
        RunFrames(4);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "MinigamesSelection");
        return FindObjectOfType<GUIMinigamesSelection>();
    }
    int SaidHarder() const {
        int n = 0;
        for (const auto& p : null.audio.played)
            n += p.clip && p.clip->path.ends_with(std::string("/") + LevelNudge::HARDER_KEY + ".opus");
        return n;
    }
};

TEST_F(LevelNudgeTest, TheThirdStarMakesTheNextTabGlowAndAsksOnceUntilATabIsChosen) {
    const int schulte = Progress::MinigameIndex("SchulteTable");
    for (int i = 0; i < Progress::STAR_THRESHOLDS[2] - 1; ++i) Progress::RecordWin(schulte, 0, -1);
    ASSERT_EQ(Progress::Stars(schulte, 0), 2);
    Open("SchulteTableEasy");
    WinSchulteRound();
    ASSERT_EQ(Progress::Stars(schulte, 0), 3);
    GUIMinigamesSelection* menu = Leave();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GlowingTab(), 1) << "Medium, the next one";
    EXPECT_EQ(menu->Difficulty(), 0) << "the hint chooses nothing itself";
    EXPECT_EQ(SaidHarder(), 1);

    // It hops now and then, its touch area and its place in the focus order stay put.
    const Rect tab = menu->RectDifficultyLevel(1);
    bool hopped = false;
    for (int frame = 0; frame < 200 && !hopped; ++frame) {
        RunFrames(1);
        hopped = menu->TabFace(1).y < tab.y - 1;
    }
    EXPECT_TRUE(hopped);
    EXPECT_EQ(menu->TabFace(1).x, tab.x);
    bool tabIsFocusable = false;
    for (const Rect& r : GUI::FocusableRects()) tabIsFocusable |= r.x == tab.x && r.y == tab.y && r.width == tab.width;
    EXPECT_TRUE(tabIsFocusable) << "the focus ring goes round the tab where it stands";
    EXPECT_EQ(menu->TabFace(0).y, menu->RectDifficultyLevel(0).y) << "only the suggested tab hops";

    // Ignored: another minigame and back, the tab still glows and nothing is said again.
    ASSERT_TRUE(LoadScene("MemoryEasy"));
    RunFrames(2);
    menu = Leave();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GlowingTab(), 1);
    EXPECT_EQ(SaidHarder(), 1);

    // A tab chosen (here the suggested one): the hint has done its work.
    Tap({tab.x + tab.width / 2, tab.y + tab.height / 2});
    RunFrames(2);
    EXPECT_EQ(menu->Difficulty(), 1);
    EXPECT_EQ(menu->GlowingTab(), -1);
    EXPECT_EQ(LevelNudge::GlowingTab(), -1);
}

// Rounds left (a round begun, then Escape) on one difficulty, in any minigame: where the easier
// tab glows, and that nothing is said.
TEST_F(LevelNudgeTest, ThreeRoundsLeftInARowAboveEasyMakeTheEasierTabGlow) {
    struct Case {
        const char* name;
        std::vector<std::string> scenes;  // "win:" plays the round to a win before leaving
        int glowing;
    } cases[] = {
        {"three on Hard, in two minigames", {"SchulteTableHard", "MemoryHard", "SchulteTableHard"}, 1},
        {"three on Medium", {"SchulteTable", "Memory", "SchulteTable"}, 0},
        {"two only", {"SchulteTableHard", "SchulteTableHard"}, -1},
        {"Easy never", {"SchulteTableEasy", "MemoryEasy", "SchulteTableEasy", "MemoryEasy", "SchulteTableEasy"}, -1},
        {"a win breaks the row", {"SchulteTableHard", "SchulteTableHard", "win:SchulteTableHard", "SchulteTableHard"}, -1},
        {"another difficulty breaks the row", {"SchulteTableHard", "SchulteTable", "SchulteTableHard"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelNudge::Reset();
        GUIMinigamesSelection* menu = nullptr;
        for (const std::string& entry : c.scenes) {
            const bool win = entry.starts_with("win:");
            ASSERT_TRUE(LoadScene(win ? entry.substr(4) : entry));
            RunFrames(2);
            if (win) WinSchulteRound();
            menu = Leave();
            ASSERT_NE(menu, nullptr);
        }
        EXPECT_EQ(menu->GlowingTab(), c.glowing);
        EXPECT_EQ(LevelNudge::GlowingTab(), c.glowing);
    }
    EXPECT_EQ(SaidHarder(), 0) << "the way down is never announced";
}

}  // namespace
