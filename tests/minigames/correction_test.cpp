#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/kit_sprite.h"
#include "framework/timer_display.h"
#include "minigames/game_correction_task.h"
#include "tests/minigames/minigame_drag_fixture.h"
#include "util/engine_utils.h"

namespace bs {
namespace {

class CorrectionTest : public MinigameDragTest {
protected:
    void OpenCorrection(const std::string& scene) {
        Open(scene);
        game = GameOf<GameCorrectionTask>();
        ASSERT_NE(game, nullptr);
    }
    int Tiles() const { return static_cast<int>(game->BgTiles().size()); }
    int FirstTile(bool needsMark) const {
        for (int t = 0; t < Tiles(); ++t)
            if (game->NeedsMark(t) == needsMark && !game->HasMark(t)) return t;
        return -1;
    }
    void TapTile(int t) { TapObject(game->SpriteOnTile(t)->GetSceneObject()); }
    // A point on the tile background beside the picture (pictures fill 0.8 of the pitch).
    void TapTileBackground(int t) {
        TapWorld(game->BgTiles()[static_cast<size_t>(t)]->GetSceneObject()->Position() +
                 Vec3{game->TileSize() * 0.44f, 0, 0});
    }
    static float LargerSide(const SceneObject* o) {
        const Bounds b = EngineUtils::GetBoundsOfObjectWithItsChildren(o);
        return std::max(b.Size().x, b.Size().y);
    }

    GameCorrectionTask* game = nullptr;
};

TEST_F(CorrectionTest, MarkingEveryOccurrenceWinsAndANewRoundFollows) {
    OpenCorrection("Correction");
    const int toMark = game->NumToMark();
    ASSERT_GE(toMark, 1);
    const int newRounds = PlayedNewRound();
    for (int marked = 0; marked < toMark; ++marked) {
        const int t = FirstTile(true);
        ASSERT_GE(t, 0);
        TapTile(t);
        EXPECT_TRUE(game->HasMark(t));
        EXPECT_EQ(game->SpriteOnTile(t)->GetSceneObject()->Children().size(), 1u);
    }
    EXPECT_EQ(game->NumToMark(), 0);
    // The last mark plays the victory instead of a correct note.
    EXPECT_EQ(PlayedCorrect(), toMark - 1);
    EXPECT_EQ(PlayedVictory(), 1);
    EXPECT_EQ(PlayedWrong(), 0);

    RunSeconds(2.1);
    EXPECT_EQ(PlayedNewRound(), newRounds + 1);
    EXPECT_GE(game->NumToMark(), 1);
    for (int t = 0; t < Tiles(); ++t) EXPECT_FALSE(game->HasMark(t)) << t;
}

TEST_F(CorrectionTest, WrongTapsPlayTheWrongSoundAndKeepTheMarks) {
    OpenCorrection("CorrectionHard");
    const int target = FirstTile(true);
    const int other = FirstTile(false);
    ASSERT_GE(target, 0);
    ASSERT_GE(other, 0);
    const int toMark = game->NumToMark();
    ASSERT_GE(toMark, 2);  // 20 tiles of 4 types, with the fixture's seed

    TapTile(other);
    EXPECT_EQ(PlayedWrong(), 1);
    EXPECT_EQ(game->NumToMark(), toMark);

    // The tile background under an occurrence counts as the occurrence.
    TapTileBackground(target);
    EXPECT_TRUE(game->HasMark(target));
    EXPECT_EQ(game->NumToMark(), toMark - 1);
    EXPECT_EQ(PlayedCorrect(), 1);

    // A found one tapped again is wrong, and stays marked.
    TapTile(target);
    EXPECT_EQ(PlayedWrong(), 2);
    EXPECT_TRUE(game->HasMark(target));
    EXPECT_EQ(game->NumToMark(), toMark - 1);

    // The sample and its frame belong to no tile: no sound at all.
    const size_t sounds = SoundsSoFar();
    TapObject(game->SpriteToMark());
    EXPECT_EQ(SoundsSoFar(), sounds);
}

// Per difficulty: the sample stands left of the largest table, the pictures fill 0.8 of the
// pitch, the frame 1.4 times that, and each round holds the configured number of types with the
// type to mark among them and at least one occurrence.
TEST_F(CorrectionTest, EveryDifficultyLaysOutTheSampleAndTheTypes) {
    struct Case {
        const char* scene;
        int tiles;
        int types;
    };
    for (const Case& c : {Case{"CorrectionEasy", 6, 2}, Case{"Correction", 12, 3}, Case{"CorrectionHard", 20, 4},
                          Case{"CorrectionVeryHard", 24, 5}}) {
        SCOPED_TRACE(c.scene);
        OpenCorrection(c.scene);
        ASSERT_EQ(Tiles(), c.tiles);
        const float tile = game->TileSize();
        const Vec3 p = game->SpriteToMark()->Position();
        // Left of the table and clear of it, inside the play area, level with the table.
        const float frameHalf = tile * 1.4f * 0.8f / 2;
        EXPECT_LE(p.x + frameHalf, game->TableCenter().x - tile * game->columns / 2.0f + 1e-4f);
        EXPECT_GE(p.x - frameHalf, game->PlayArea().left - 1e-4f);
        EXPECT_NEAR(p.y, game->TableCenter().y, 1e-4);
        EXPECT_NEAR(LargerSide(game->SpriteToMark()), tile * 0.8f, 1e-4);
        EXPECT_NEAR(LargerSide(game->SpriteToMarkBg()), tile * 1.4f * 0.8f, 1e-4);
        EXPECT_GT(game->SpriteToMarkBg()->Position().z, p.z);

        EXPECT_EQ(static_cast<int>(game->ParticipatingSpriteTypes().size()), c.types);
        int occurrences = 0;
        for (int t = 0; t < Tiles(); ++t) {
            occurrences += game->NeedsMark(t);
            const KitSprite* s = game->SpriteOnTile(t);
            ASSERT_NE(s, nullptr);
            EXPECT_NEAR(LargerSide(s->GetSceneObject()), tile * 0.8f, 1e-4);
            EXPECT_LT(s->GetSceneObject()->Position().z, game->BgTiles()[static_cast<size_t>(t)]->GetSceneObject()->Position().z);
        }
        EXPECT_EQ(occurrences, game->NumToMark());
        EXPECT_GE(occurrences, 1);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}

// Two tiles and many types: most rounds draw no occurrence for the first tile, and then the
// last one must hold it. With the type fixed by the scene but not drawn, it replaces the first
// drawn type.
TEST_F(CorrectionTest, EveryRoundHoldsTheTypeToMark) {
    UseTestScenes({{"CorrectionTwoTiles", R"({"objects": [
      {"name": "Game", "position": [0, 0, -10], "components": [
        {"type": "Camera"}, {"type": "AudioSource"},
        {"type": "GameCorrectionTask", "columns": 2, "rows": 1, "spriteTypesPerRound": 4,
         "templateTileBg": {"template": "TileBg"}, "templateSpriteToMarkBg": {"template": "ReqSpriteBg"},
         "templateSpriteHighlight": {"template": "CorrectionMark"}, "pickRandomSpriteToMark": false,
         "templateSpriteToMark": {"template": "PictureSun"},
         "templateSprites": [{"template": "PictureCat"}, {"template": "PictureCar"}, {"template": "PictureBall"},
                             {"template": "PictureFish"}, {"template": "PictureApple"}, {"template": "PictureSun"}]},
        {"type": "GamePointer"}, {"type": "TouchScreen"}]}]})"}});
    OpenCorrection("CorrectionTwoTiles");
    const KitSprite* sun = AssetRegistry::GetTemplate("PictureSun")->GetComponent<KitSprite>();
    int lastTileOnly = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const auto& types = game->ParticipatingSpriteTypes();
        EXPECT_EQ(types.size(), 4u);
        EXPECT_EQ(std::count(types.begin(), types.end(), Ref<KitSprite>(const_cast<KitSprite*>(sun))), 1);
        EXPECT_GE(game->NumToMark(), 1);
        if (!game->NeedsMark(0)) {
            EXPECT_TRUE(game->NeedsMark(1));
            ++lastTileOnly;
        }
        for (int t = 0; t < 2; ++t) EXPECT_EQ(game->NeedsMark(t), game->SpriteOnTile(t)->sprite == "sun") << t;
        PressKey(Key::W);
        RunSeconds(2.1);
    }
    EXPECT_GT(lastTileOnly, 0);
}

TEST_F(CorrectionTest, TimerRunsFromTheRoundStartAndStopsAtTheWin) {
    OpenCorrection("CorrectionEasy");
    RunSeconds(1.5);
    while (game->NumToMark() > 0) TapTile(FirstTile(true));
    const std::string atWin = null.renderer.DrewText("00:01") ? "00:01" : "";
    EXPECT_EQ(atWin, "00:01");
    RunSeconds(1.5);
    EXPECT_TRUE(null.renderer.DrewText("00:01"));
}

}  // namespace
}  // namespace bs
