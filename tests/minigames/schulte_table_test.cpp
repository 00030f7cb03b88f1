/*
 * Plays the number-table minigame through simulated taps and frames, and checks its grid, its
 * order of taps, its timer and its sounds. A table comes either from a loaded scene or from code
 * with a chosen grid and number of sprites, and both ways leave it in one shared pointer that the
 * lookup helpers read, so a test has to open or make a table before it asks for a sprite or a
 * tile. Taps are aimed at where a sprite stands at that moment, because the placement is shuffled.
 * Results are read back from the sequence step, the list of played sounds, the drawn texts and the
 * log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/run_state.h"
#include "framework/game.h"
#include "input/touch_screen.h"
#include "minigames/game_pointer.h"
#include "minigames/game_schulte_table.h"
#include "tests/minigames/minigame_fixture.h"

using namespace bs;

namespace {

class SchulteTest : public MinigameTest {
protected:
    GameSchulteTable* OpenTable(const std::string& scene) {
        Open(scene);
        game = FindObjectOfType<GameSchulteTable>();
        return game;
    }
    // A table with the component's default field, built in code, with `sprites` numbers.
    GameSchulteTable* MakeTable(int columns, int rows, int sprites) {
        game = MakeMinigame<GameSchulteTable>([&](GameSchulteTable& g) {
            // The numbers are added in counting order, so index i of the sequence holds number i +
            // 1: Seq(0) is "N1" and the object "N5" is index 4. `sprites` may differ from columns
            // * rows, which is how the tests with too few and too many sprites are set up.
            g.columns = columns;
            g.rows = rows;
            g.templateTileBg = AssetRegistry::GetTemplate("TileBg")->GetComponent<KitSprite>();
            auto* numbers = AssetRegistry::Get<SpriteCollection>("numbers");
            for (int i = 1; i <= sprites; ++i) {
                const std::string number = std::to_string(i);
                SceneObject* n = CreateSceneObject(std::string("N").append(number));
                n->AddComponent<KitSprite>()->SetSprite(numbers, std::string("n").append(number));
                n->AddComponent<BoxCollider>();
                g.spritesCorrectSequence.push_back(n);
            }
        });
        return game;
    }
    SceneObject* Seq(int i) const { return game->spritesCorrectSequence[static_cast<size_t>(i)].get(); }
    // Searches the tiles for the one that holds the sprite; -1 means it lies on none, so a caller
    // must rule that out before using the result as an index.
    int TileOf(const SceneObject* sprite) const {
        for (int t = 0; t < static_cast<int>(game->BgTiles().size()); ++t)
            if (game->PlacedSprite(t) == sprite) return t;
        return -1;
    }
    // The table opened or made last. SceneManager::Clear() takes its scene away, so the pointer is
    // to be used again only after the next OpenTable or MakeTable.
    GameSchulteTable* game = nullptr;
};

// ---- Layout --------------------------------------------------------------------------------

struct LayoutCase {
    int columns, rows;
    // tileSize is the pitch between tile centres, not the width of a tile. The expected values
    // follow from a field 1.6 high centred at y = 0.2: five rows give 1.6 / 5 = 0.32, the first
    // centre lies two pitches left at -0.64, and half a pitch below the top edge at 1.0 - 0.16 =
    // 0.84. The tile itself is 1.6 / (5 + 4 * 0.05) = 0.308 wide, and the rest of the pitch is the
    // gap.
    float tileSize, topLeftX, topLeftY, tileBgSize;
};

TEST_F(SchulteTest, TheTableIsTheLargestGridOfTheFieldWithGapsAndTheTipLeftOfTheLargestTable) {
    const LayoutCase cases[] = {
        {5, 5, 0.32f, -0.64f, 0.84f, 1.6f / 5.2f},                        // height-bound square
        {4, 3, 1.6f / 3, -1.6f / 3 * 1.5f, 0.2f + 0.8f - 0.8f / 3, 1.6f / 3.1f},  // 2.1333 x 1.6
        {2, 2, 0.8f, -0.4f, 0.6f, 1.6f / 2.05f},
    };
    // A 20:9 screen: the authored field fits between the controls, so it stands as authored.
    null.renderer.SetScreenSize({2400, 1080});
    RunFrames(1);
    RunState::ResetAll();  // a new screen size is a new run for the GUI caches
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        MakeTable(c.columns, c.rows, c.columns * c.rows);
        EXPECT_NEAR(game->TileSize(), c.tileSize, 1e-5);
        ASSERT_EQ(game->BgTiles().size(), static_cast<size_t>(c.columns * c.rows));
        const Vec3 topLeft = game->BgTiles()[0]->GetSceneObject()->Position();
        EXPECT_NEAR(topLeft.x, c.topLeftX, 1e-5);
        EXPECT_NEAR(topLeft.y, c.topLeftY, 1e-5);
        EXPECT_NEAR(topLeft.z, 0, 1e-5);
        // Row by row: index 1 is right of the top-left tile, index `columns` below it.
        const Vec3 right = game->BgTiles()[1]->GetSceneObject()->Position();
        const Vec3 below = game->BgTiles()[static_cast<size_t>(c.columns)]->GetSceneObject()->Position();
        EXPECT_NEAR(right.x - topLeft.x, c.tileSize, 1e-5);
        EXPECT_NEAR(topLeft.y - below.y, c.tileSize, 1e-5);
        EXPECT_NEAR(game->BgTiles()[0]->WorldBounds().Size().x, c.tileBgSize, 1e-5);
        EXPECT_EQ(game->BgTiles()[0]->GetSceneObject()->Parent(), game->GetSceneObject());
        // The same numbers hold for all three grids: the tip's place does not follow the width of
        // the current table.
        EXPECT_NEAR(game->NextSpriteTipPos().x, -1.375f, 1e-5);
        EXPECT_NEAR(game->NextSpriteTipPos().y, 0.2f, 1e-5);
        // Every sprite stands in front of its own tile, 0.8 of the pitch at its larger side.
        for (int i = 0; i < c.columns * c.rows; ++i) {
            const int t = TileOf(Seq(i));
            ASSERT_GE(t, 0);
            const Vec3 tile = game->BgTiles()[static_cast<size_t>(t)]->GetSceneObject()->Position();
            const Vec3 p = Seq(i)->Position();
            EXPECT_NEAR(p.x, tile.x, 1e-5);
            EXPECT_NEAR(p.y, tile.y, 1e-5);
            EXPECT_NEAR(p.z, tile.z - 0.1f, 1e-5);
            const Vec3 size = Seq(i)->GetComponent<KitSprite>()->WorldBounds().Size();
            EXPECT_NEAR(std::max(size.x, size.y), 0.8f * c.tileSize, 1e-4);
        }
        // Removes this case's table, so the next one is built in an empty scene.
        SceneManager::Clear();
    }
}

// ---- Playing -------------------------------------------------------------------------------

TEST_F(SchulteTest, CorrectTapsInOrderWinTheRoundAndANewShuffledRoundFollows) {
    for (const char* scene : {"SchulteTableEasy", "SchulteTableVeryHard"}) {
        SCOPED_TRACE(scene);
        OpenTable(scene);
        const int n = static_cast<int>(game->spritesCorrectSequence.size());
        ASSERT_EQ(n, std::string(scene) == "SchulteTableEasy" ? 4 : 25);
        EXPECT_EQ(PlayedNewRound(), 1);
        std::vector<int> firstTiles;
        // Notes the tile of each number, in counting order, to compare with the next round's
        // placement.
        for (int i = 0; i < n; ++i) firstTiles.push_back(TileOf(Seq(i)));
        for (int i = 0; i < n; ++i) {
            // The tip shows the sprite to find next.
            ASSERT_NE(game->NextSpriteTip(), nullptr);
            // The pictures are compared, not the objects: the tip is an object of its own beside
            // the table.
            EXPECT_EQ(game->NextSpriteTip()->GetComponent<KitSprite>()->sprite, Seq(i)->GetComponent<KitSprite>()->sprite);
            TapObject(Seq(i));
            EXPECT_EQ(game->SequenceStep(), i + 1);
            // Every correct tap but the last plays a correct note; the last one the victory.
            EXPECT_EQ(PlayedCorrect(), std::min(i + 1, n - 1));
        }
        EXPECT_EQ(PlayedWrong(), 0);
        EXPECT_EQ(PlayedVictory(), 1);
        EXPECT_FALSE(game->IsInteractable());
        // A tap after the win reaches nothing.
        TapObject(Seq(0));
        // During play a tap on a number already found is a wrong tap, so silence here shows that
        // the finished round ignores input.
        EXPECT_EQ(PlayedWrong(), 0);

        RunSeconds(2.1);
        EXPECT_EQ(PlayedNewRound(), 2);
        EXPECT_EQ(game->SequenceStep(), 0);
        EXPECT_TRUE(game->IsInteractable());
        std::vector<int> secondTiles;
        for (int i = 0; i < n; ++i) secondTiles.push_back(TileOf(Seq(i)));
        // Four sprites have only 24 arrangements, so a shuffle can well repeat the first one; only
        // the table of 25 is compared.
        if (n > 4) {
            EXPECT_NE(firstTiles, secondTiles) << "a new round reshuffles";
        }
        TapObject(Seq(0));
        EXPECT_EQ(game->SequenceStep(), 1);
        SceneManager::Clear();
        // The sound counts above are absolute, so the second scene must start with an empty list.
        null.audio.played.clear();
    }
}

TEST_F(SchulteTest, WrongTapsPlayTheWrongSoundAndChangeNothing) {
    struct Case {
        const char* name;
        int expectStep;  // after one correct tap the step is 1
        // The sounds expected from the second tap alone, without those of the opening tap.
        int wrong;
        int correct;
    };
    const Case cases[] = {
        {"a later number", 1, 1, 0},
        {"the number already found", 1, 1, 0},
        {"the tip beside the table", 1, 1, 0},
        {"an empty spot of the background", 1, 0, 0},
        {"the tile under the right number", 2, 0, 1},
        {"the right number", 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTable("SchulteTable");
        TapObject(Seq(0));
        ASSERT_EQ(game->SequenceStep(), 1);
        // The opening tap has already played a correct note, and the sounds of earlier cases are
        // still in the list, so only the differences are compared.
        const int wrongBefore = PlayedWrong(), correctBefore = PlayedCorrect();
        // The case's name also picks the tap. A name that matches none of the branches ends in the
        // last one, the tap near the tile's corner.
        const std::string name = c.name;
        if (name == "a later number") TapObject(Seq(5));
        else if (name == "the number already found") TapObject(Seq(0));
        else if (name == "the tip beside the table") TapObject(game->NextSpriteTip());
        else if (name == "an empty spot of the background") TapWorld({1.35f, 0.2f, 0});
        else if (name == "the right number") TapObject(Seq(1));
        else {
            // Near the tile's corner, outside the number but inside the tile.
            const KitSprite* tile = game->BgTiles()[static_cast<size_t>(TileOf(Seq(1)))].get();
            const Vec3 p = tile->GetSceneObject()->Position();
            // The extent is half the tile's width. In a five-row table this is 0.92 * 0.154 =
            // 0.142 from the centre, beyond the number's edge at 0.4 * 0.32 = 0.128 at most and
            // still on the tile.
            const float off = tile->WorldBounds().extents.x * 0.92f;
            TapWorld({p.x + off, p.y + off, 0});
        }
        EXPECT_EQ(game->SequenceStep(), c.expectStep);
        EXPECT_EQ(PlayedWrong() - wrongBefore, c.wrong);
        EXPECT_EQ(PlayedCorrect() - correctBefore, c.correct);
        EXPECT_EQ(PlayedVictory(), 0);
        SceneManager::Clear();
    }
}

TEST_F(SchulteTest, TheTimerStandsAtZeroUntilTheFirstCorrectTapAndStopsAtTheWin) {
    OpenTable("SchulteTableEasy");
    RunSeconds(3);
    EXPECT_TRUE(null.renderer.DrewText("00:00"));
    TapObject(Seq(0));
    // The extra 0.2 s keeps the reading clear of the change from 00:01 to 00:02, and the three
    // taps that follow still fit before 00:03.
    RunSeconds(2.2);
    EXPECT_TRUE(null.renderer.DrewText("00:02"));
    for (int i = 1; i < 4; ++i) TapObject(Seq(i));
    ASSERT_EQ(PlayedVictory(), 1);
    // A clock still running would be past 00:03 by now (2.2 + 1.5 = 3.7). The wait is also shorter
    // than the 2.1 s after which the winning test finds a new round.
    RunSeconds(1.5);
    EXPECT_TRUE(null.renderer.DrewText("00:02")) << "stopped at the win";
}

TEST_F(SchulteTest, ThePointerDropsTapsThatAGuiButtonTookAndListensOnlyWhileEnabled) {
    OpenTable("SchulteTableEasy");
    auto* pointer = game->GetComponent<GamePointer>();
    ASSERT_NE(pointer, nullptr);
    const Vec3 screen = Camera::Main()->WorldToScreenPoint(Seq(0)->Position());

    // The flag is set by hand and the pointer called directly, so the tap is judged by the flag
    // alone. The flag is static and must be cleared again, or it would outlive this call and
    // affect the taps below.
    Game::SetWasClickOnGUI(true);
    pointer->OnTap(screen);
    Game::SetWasClickOnGUI(false);
    EXPECT_EQ(game->SequenceStep(), 0);
    EXPECT_EQ(SoundsSoFar(), 1u) << "only the new-round sound";

    pointer->SetEnabled(false);
    TapObject(Seq(0));
    EXPECT_EQ(game->SequenceStep(), 0);
    // The same tap counts once the pointer is enabled again, which shows that the one before was
    // aimed well and was dropped for the disabled pointer.
    pointer->SetEnabled(true);
    TapObject(Seq(0));
    EXPECT_EQ(game->SequenceStep(), 1);
}

// The exit button's rectangle is the round framework's own; a derived name reaches it.
struct ExitButtonOf : Game {
    // C++ lets a derived class form a pointer to a protected base member only through its own
    // name. The result still has the type Rect Game::*, so it can be applied to the table although
    // that is no ExitButtonOf.
    static constexpr Rect Game::*kRect = &ExitButtonOf::rectExit;
};

TEST_F(SchulteTest, ATapOnTheExitButtonReachesOnlyTheButtonNotTheSpriteUnderIt) {
    OpenTable("SchulteTableEasy");
    const Rect exit = game->*ExitButtonOf::kRect;
    const Vec2 pixel{exit.x + exit.width / 2, exit.y + exit.height / 2};
    SceneObject* first = Seq(0);
    // GUI rectangles count y down from the top and screen points count it up from the bottom,
    // hence the flip: at a height of 1080, a pixel at y = 40 becomes 1040.
    const Vec3 under = Camera::Main()->ScreenToWorldPoint({pixel.x, static_cast<float>(Screen::Height()) - pixel.y, 0});
    // The sprite keeps its own depth and moves only in x and y.
    first->SetPosition({under.x, under.y, first->Position().z});
    // Makes sure the sprite really lies under the button; otherwise the tap would miss it anyway
    // and prove nothing.
    ASSERT_EQ(PixelOf(first->Position()).x, pixel.x);

    Tap(pixel);
    EXPECT_EQ(game->SequenceStep(), 0) << "the sprite under the button was tapped too";
    EXPECT_EQ(PlayedCorrect() + PlayedWrong(), 0);
    EXPECT_EQ(Played(assets->audioButtonPress), 1);
    EXPECT_TRUE(SceneManager::IsLoading()) << "the exit button leads out of the round";
}

TEST_F(SchulteTest, FewerSpritesThanTilesIsReportedAndTheRoundEndsAfterTheListedOnes) {
    MakeTable(2, 2, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "spritesCorrectSequence contains 3 sprites instead of 4"));
    // The shuffle decides which tile stays empty, so it has to be searched for.
    int empty = -1;
    for (int t = 0; t < 4; ++t)
        if (!game->PlacedSprite(t)) empty = t;
    ASSERT_GE(empty, 0);
    TapObject(game->BgTiles()[static_cast<size_t>(empty)]->GetSceneObject());
    EXPECT_EQ(PlayedWrong(), 1) << "an empty tile is a wrong tap";
    // The wrong tap above does not spoil the round, and the third sprite wins it although the grid
    // has four tiles.
    for (int i = 0; i < 3; ++i) TapObject(Seq(i));
    EXPECT_EQ(PlayedVictory(), 1);
}

TEST_F(SchulteTest, SurplusSpritesAreDestroyedSilently) {
    MakeTable(2, 2, 6);
    // Looked up by name, since the sequence is cut to the four tiles and no longer has an index 4.
    SceneObject* fifth = FindObject("N5");
    EXPECT_EQ(game->spritesCorrectSequence.size(), 4u);
    EXPECT_EQ(fifth, nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
