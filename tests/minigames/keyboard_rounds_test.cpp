// Every minigame played to a win with the keyboard alone: Tab walks the focus to the piece or
// the button a child would tap, Enter presses it. The test reads the game's state only to know
// which piece is the right one, as a child sees it on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/imgui/focus.h"
#include "minigames/game_correction_task.h"
#include "minigames/game_drag_into_buckets.h"
#include "minigames/game_memory.h"
#include "minigames/game_reaction.h"
#include "minigames/game_recall_buckets.h"
#include "minigames/game_recall_subset.h"
#include "minigames/game_schulte_table.h"
#include "minigames/card_memory.h"
#include "tests/minigames/minigame_drag_fixture.h"

namespace bs {
namespace {

class KeyboardRoundsTest : public MinigameDragTest {
protected:
    // Tabs until the focus is on the place holding `pixel`, then presses Enter. The first Tab of
    // a screen only brings the ring up.
    void PressAt(Vec2 pixel) {
        const size_t places = GUI::FocusableRects().size();
        ASSERT_GT(places, 0u) << "nothing to focus";
        for (size_t i = 0; i <= places + 1; ++i) {
            Rect r;
            if (GUI::IsFocusVisible() && GUI::FocusedRect(r) && r.Contains(pixel)) {
                PressKey(Key::Enter);
                RunFrames(1);
                return;
            }
            PressKey(Key::Tab);
        }
        FAIL() << "no focusable place at " << pixel.x << "," << pixel.y;
    }
    void PressOn(const SceneObject* o) { PressAt(PixelOf(o->Position())); }
    void PressButton(const Rect& r) { PressAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f}); }
    // Runs frames until `done` holds, at most `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) RunFrames(1);
        return done();
    }
};

TEST_F(KeyboardRoundsTest, SchulteTable) {
    Open("SchulteTableEasy");
    auto* game = GameOf<GameSchulteTable>();
    ASSERT_NE(game, nullptr);
    for (const auto& s : game->spritesCorrectSequence) PressOn(s.get());
    EXPECT_EQ(PlayedVictory(), 1);
    EXPECT_EQ(PlayedWrong(), 0);
}

TEST_F(KeyboardRoundsTest, Memory) {
    Open("MemoryEasy");
    auto* game = GameOf<GameMemory>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(RunUntil([&] { return game->IsAllowedToTapCards(); }));
    std::map<int, std::vector<const SceneObject*>> pairs;
    for (const auto& c : game->Cards()) pairs[c->PictureIndex()].push_back(c->GetSceneObject());
    for (const auto& [picture, cards] : pairs) {
        ASSERT_EQ(cards.size(), 2u);
        PressOn(cards[0]);
        PressOn(cards[1]);
        RunSeconds(0.5);
    }
    EXPECT_EQ(PlayedVictory(), 1);
    EXPECT_EQ(PlayedWrong(), 0);
}

TEST_F(KeyboardRoundsTest, Reaction) {
    Open("ReactionEasy");
    auto* game = GameOf<GameReaction>();
    ASSERT_NE(game, nullptr);
    for (int point = 0; point < game->scoreToWin; ++point) {
        ASSERT_TRUE(RunUntil([&] { return game->ShouldTapNow() && !game->HasTappedCorrectly() && game->IsInteractable(); }, 60));
        PressOn(game->alertButton.get());
    }
    EXPECT_EQ(PlayedVictory(), 1);
    EXPECT_EQ(PlayedWrong(), 0);
}

TEST_F(KeyboardRoundsTest, Correction) {
    Open("CorrectionEasy");
    auto* game = GameOf<GameCorrectionTask>();
    ASSERT_NE(game, nullptr);
    const int tiles = static_cast<int>(game->BgTiles().size());
    for (int t = 0; t < tiles; ++t)
        if (game->NeedsMark(t) && !game->HasMark(t)) PressOn(game->SpriteOnTile(t)->GetSceneObject());
    EXPECT_EQ(PlayedVictory(), 1);
    EXPECT_EQ(PlayedWrong(), 0);
}

TEST_F(KeyboardRoundsTest, RecallSubset) {
    Open("RecallSubsetEasy");
    auto* game = GameOf<GameRecallSubset>();
    ASSERT_NE(game, nullptr);
    PressButton(BtnNext());  // remembered: on to the choice
    ASSERT_EQ(game->CurStep(), GameRecallSubset::Step::SHOWING_SET);
    const auto subset = game->CorrectSubset();
    for (const auto& s : subset) PressOn(s->GetSceneObject());
    RunFrames(1);
    PressButton(BtnNext());
    EXPECT_EQ(game->CurStep(), GameRecallSubset::Step::WON);
    EXPECT_EQ(PlayedVictory(), 1);
}

// Picking up and putting down are two presses: the picture, then its bucket.
void PlaceEveryPicture(GameDragIntoBuckets* game, const std::function<void(const SceneObject*)>& press) {
    for (const auto& entry : game->solution) {
        press(entry.sprite->GetSceneObject());
        press(entry.bucket->GetSceneObject());
        EXPECT_EQ(game->GetBucketOfSprite(entry.sprite.get()), entry.bucket.get()) << entry.sprite->ObjectName();
    }
}

TEST_F(KeyboardRoundsTest, DragIntoBuckets) {
    Open("DragIntoBucketsEasy");
    auto* game = GameOf<GameDragIntoBuckets>();
    ASSERT_NE(game, nullptr);
    PlaceEveryPicture(game, [&](const SceneObject* o) { PressOn(o); });
    RunFrames(1);
    PressButton(BtnNext());
    EXPECT_EQ(PlayedVictory(), 1);
    EXPECT_EQ(PlayedWrong(), 0);
}

TEST_F(KeyboardRoundsTest, RecallBuckets) {
    Open("RecallBucketsEasy");
    auto* game = GameOf<GameRecallBuckets>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->IsShowingMemorizeInstruction());
    PressButton(BtnNext());
    ASSERT_FALSE(game->IsShowingMemorizeInstruction());
    PlaceEveryPicture(game, [&](const SceneObject* o) { PressOn(o); });
    RunFrames(1);
    PressButton(BtnNext());
    EXPECT_EQ(PlayedVictory(), 1);
    EXPECT_EQ(PlayedWrong(), 0);
}

// The mouse over a piece lifts its pictures (the number and its tile) a little; where it stands,
// and so what a tap hits, stays.
TEST_F(KeyboardRoundsTest, AMouseOverAPieceLiftsItsPicturesButNotItsPlace) {
    Open("SchulteTableEasy");
    auto* game = GameOf<GameSchulteTable>();
    ASSERT_NE(game, nullptr);
    SceneObject* number = game->spritesCorrectSequence[0].get();
    KitSprite* tile = nullptr;
    for (const auto& t : game->BgTiles())
        if (std::fabs(t->GetSceneObject()->Position().x - number->Position().x) < 1e-4f &&
            std::fabs(t->GetSceneObject()->Position().y - number->Position().y) < 1e-4f)
            tile = t.get();
    ASSERT_NE(tile, nullptr);
    const Vec3 at = number->Position();
    null.input.MouseMove(PixelOf(at));
    RunFrames(2);
    EXPECT_GT(number->GetComponent<KitSprite>()->drawLift, 0.0f);
    EXPECT_GT(tile->drawLift, 0.0f);
    EXPECT_EQ(number->Position(), at);
    for (const auto& other : game->spritesCorrectSequence) {
        if (other.get() == number) continue;
        EXPECT_EQ(other->GetComponent<KitSprite>()->drawLift, 0.0f);
    }
    null.input.MouseMove({-10, -10});
    RunFrames(2);
    EXPECT_EQ(number->GetComponent<KitSprite>()->drawLift, 0.0f);
    EXPECT_EQ(tile->drawLift, 0.0f);
}

}  // namespace
}  // namespace bs
