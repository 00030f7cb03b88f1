#include <gtest/gtest.h>

#include <ctime>

#include "framework/game.h"
#include "framework/progress_store.h"
#include "framework/victory_effect.h"
#include "minigames/game_schulte_table.h"
#include "tests/minigames/minigame_fixture.h"

using namespace bs;

namespace {

// What a won round of the Schulte table (4 numbers at Easy) leaves in the progress store, and
// how it is celebrated.
class ProgressWinsTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        Progress::Open(TempDir() + "/progress.json");
    }
    void TearDown() override {
        Progress::Close();
        MinigameTest::TearDown();
    }
    void OpenTable() {
        Open("SchulteTableEasy");
        game = FindObjectOfType<GameSchulteTable>();
        ASSERT_NE(game, nullptr);
    }
    // Taps the numbers in order, `pause` seconds apart, and lets the next round start.
    void WinRound(double pause) {
        for (int i = 0; i < 4; ++i) {
            if (i > 0) RunSeconds(pause);
            TapObject(game->spritesCorrectSequence[static_cast<size_t>(i)].get());
        }
        ASSERT_TRUE(!game->IsInteractable());
    }
    void NextRound() { RunSeconds(2.1); }
    int Won() const { return Progress::RoundsWon(0, 0); }

    GameSchulteTable* game = nullptr;
};

TEST_F(ProgressWinsTest, WonRoundsCountWithTheirTimeButTheWinKeyEarnsNothing) {
    OpenTable();
    EXPECT_GT(Progress::LastPlayed(0, 0), 0) << "opening the scene is playing it";
    WinRound(0.5);
    EXPECT_EQ(Won(), 1);
    EXPECT_EQ(Progress::WonOnDay(0, 0, 0), 1);
    EXPECT_NEAR(Progress::BestSeconds(0, 0), 1.5f, 0.1f);
    NextRound();

    for (int i = 0; i < 3; ++i) {
        // A tap or two into the round, then the win key: it wins, and counts for nothing.
        TapObject(game->spritesCorrectSequence[0].get());
        RunSeconds(0.1);
        PressKey(Key::W);
        ASSERT_FALSE(game->IsInteractable());
        EXPECT_FALSE(game->LastWinWasPersonalBest());
        NextRound();
    }
    EXPECT_EQ(Won(), 1);
    EXPECT_EQ(Progress::Stars(0, 0), 1);
    EXPECT_NEAR(Progress::BestSeconds(0, 0), 1.5f, 0.1f) << "a 0.1 s win-key round is no best";

    // A round won by play after the cheat counts again.
    WinRound(0.5);
    EXPECT_EQ(Won(), 2);
}

TEST_F(ProgressWinsTest, ANewBestGetsTheFanfareAndItsOwnEffectInsteadOfTheUsualOnes) {
    OpenTable();
    WinRound(1.0);  // sets the mark: an ordinary win
    EXPECT_FALSE(game->LastWinWasPersonalBest());
    EXPECT_EQ(PlayedVictory(), 1);
    EXPECT_EQ(Played(assets->audioPersonalBest), 0);
    EXPECT_TRUE(FindObjectsOfType<PersonalBestBurst>().empty());
    NextRound();

    WinRound(1.5);  // slower: an ordinary win
    EXPECT_FALSE(game->LastWinWasPersonalBest());
    EXPECT_EQ(PlayedVictory(), 2);
    NextRound();
    RunSeconds(1);  // the last effect has ended

    WinRound(0.3);  // faster than ever
    EXPECT_TRUE(game->LastWinWasPersonalBest());
    EXPECT_EQ(Played(assets->audioPersonalBest), 1);
    EXPECT_EQ(PlayedVictory(), 2) << "the fanfare stands in for the usual win sound";
    ASSERT_EQ(FindObjectsOfType<PersonalBestBurst>().size(), 1u);
    EXPECT_TRUE(FindObjectsOfType<ConfettiBurst>().empty() && FindObjectsOfType<StarBurst>().empty() &&
                FindObjectsOfType<BalloonsRise>().empty());
    // Bigger than a win: more pieces, for longer.
    const PersonalBestBurst* burst = FindObjectsOfType<PersonalBestBurst>()[0];
    for (const auto& t : assets->templatesGameWonParticleEffects) {
        const VictoryEffect* usual = t->GetComponent<VictoryEffect>();
        ASSERT_NE(usual, nullptr);
        EXPECT_GT(burst->duration, usual->duration);
        EXPECT_GE(burst->PieceCount(), static_cast<size_t>(usual->pieceCount));
    }
    EXPECT_NEAR(Progress::BestSeconds(0, 0), 0.9f, 0.1f);
}

}  // namespace
