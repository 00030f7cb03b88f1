/*
 * Plays the recall game through its two steps: the pictures shown in their buckets, then the same
 * pictures to be dragged back from memory. The helpers read what the game says about a placement
 * as well as where the sprites really stand, so a test notices when the two part. Next, Back and
 * the drags drive the steps, and bucket positions are recorded before a button press that may move
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/kit_sprite.h"
#include "minigames/game_recall_buckets.h"
#include "tests/minigames/minigame_drag_fixture.h"

namespace bs {
namespace {

class RecallBucketsTest : public MinigameDragTest {
protected:
    void OpenRecall(const std::string& scene) {
        Open(scene);
        game = GameOf<GameRecallBuckets>();
        ASSERT_NE(game, nullptr);
    }
    static Vec3 At(const KitSprite* s) { return s->GetSceneObject()->Position(); }
    // Compares x and y within 0.0001 and leaves z out, so a difference in depth alone does not
    // count.
    static bool Near(Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; }
    // Holds only if each picture is assigned to its solution bucket and also stands at that
    // bucket's position plus the slot offset; one without the other is not enough.
    bool ShowsTheSolution() const {
        for (const auto& entry : game->solution)
            if (game->GetBucketOfSprite(entry.sprite.get()) != entry.bucket.get() ||
                !Near(At(entry.sprite.get()), At(entry.bucket.get()) + game->bucketSlotOffset))
                return false;
        return true;
    }
    // Listed in the order of game->buckets, so comparing two lists index by index tells whether a
    // bucket has moved, while comparing them sorted tells whether the same places are in use.
    std::vector<Vec3> BucketPositions() const {
        std::vector<Vec3> out;
        for (const auto& b : game->buckets) out.push_back(At(b.get()));
        return out;
    }

    GameRecallBuckets* game = nullptr;
};

TEST_F(RecallBucketsTest, MemorizeThenRebuildFromMemoryWins) {
    OpenRecall("RecallBucketsHard");
    ASSERT_TRUE(game->IsShowingMemorizeInstruction());
    EXPECT_TRUE(ShowsTheSolution());
    EXPECT_TRUE(null.renderer.DrewText("Remember what is in each place"));
    EXPECT_TRUE(ButtonShown(BtnNext(), CustomStyle::BTN_NEXT));
    EXPECT_FALSE(ButtonShown(BtnNext(), CustomStyle::BTN_OK));
    EXPECT_FALSE(ButtonShown(BtnBack(), CustomStyle::BTN_PREV));

    // Nothing can be touched while the arrangement is shown.
    const KitSprite* first = game->solution.front().sprite.get();
    const Vec3 at = At(first);
    TapObject(first->GetSceneObject());
    EXPECT_EQ(game->SelectedSprite(), nullptr);
    // The drag stops without letting go, so that DraggedSprite is checked while a finger would
    // still hold the picture; Lift then ends it.
    DragWorld(at, Vec3{1.2f, -0.2f, 0}, 8, false);
    EXPECT_EQ(game->DraggedSprite(), nullptr);
    EXPECT_TRUE(Near(At(first), at));
    Lift(Vec3{1.2f, -0.2f, 0});
    EXPECT_TRUE(ShowsTheSolution());

    const std::vector<Vec3> before = BucketPositions();
    Click(BtnNext());
    EXPECT_FALSE(game->IsShowingMemorizeInstruction());
    EXPECT_TRUE(game->CurPlacement().empty());
    EXPECT_TRUE(null.renderer.DrewText("Put everything back where it was"));
    for (size_t k = 0; k < game->Sprites().size(); ++k)
        EXPECT_TRUE(Near(At(game->Sprites()[k].get()), game->InitialSpritePos(k)));
    // The buckets stand on the same places, in another order.
    std::vector<Vec3> after = BucketPositions();
    auto less = [](Vec3 a, Vec3 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::vector<Vec3> sortedBefore = before, sortedAfter = after;
    std::sort(sortedBefore.begin(), sortedBefore.end(), less);
    std::sort(sortedAfter.begin(), sortedAfter.end(), less);
    EXPECT_EQ(sortedBefore, sortedAfter);

    // Each picture goes to its bucket, wherever that stands now.
    for (const auto& entry : game->solution) DragWorld(At(entry.sprite.get()), At(entry.bucket.get()));
    RunFrames(1);
    EXPECT_TRUE(ButtonShown(BtnNext(), CustomStyle::BTN_OK));
    EXPECT_TRUE(ButtonShown(BtnBack(), CustomStyle::BTN_PREV));
    Click(BtnNext());
    EXPECT_EQ(PlayedVictory(), 1);

    RunSeconds(2.1);
    EXPECT_TRUE(game->IsShowingMemorizeInstruction());
    EXPECT_TRUE(ShowsTheSolution());
}

TEST_F(RecallBucketsTest, BackRestoresTheBucketsAndTheArrangement) {
    OpenRecall("RecallBucketsHard");
    const std::vector<Vec3> roundStart = BucketPositions();
    Click(BtnNext());
    const auto& entry = game->solution.front();
    // One picture goes into a bucket so that Back has a started placement to undo.
    DragWorld(At(entry.sprite.get()), At(game->buckets.back().get()));
    const int presses = Played(assets->audioButtonPress);

    Click(BtnBack());
    EXPECT_EQ(Played(assets->audioButtonPress), presses + 1);
    EXPECT_TRUE(game->IsShowingMemorizeInstruction());
    // Compared unsorted: each bucket must be back on its own place, not merely on one of the same
    // places.
    EXPECT_EQ(BucketPositions(), roundStart);
    EXPECT_TRUE(ShowsTheSolution());
}

TEST_F(RecallBucketsTest, AWrongRecallIsToldAndTheChildCanRearrange) {
    OpenRecall("RecallBucketsEasy");
    const AudioClip* voice = SwitchOnWrongVoice();
    Click(BtnNext());
    ASSERT_EQ(game->solution.size(), 2u);
    // The two pictures into each other's bucket.
    DragWorld(At(game->solution[0].sprite.get()), At(game->solution[1].bucket.get()));
    DragWorld(At(game->solution[1].sprite.get()), At(game->solution[0].bucket.get()));
    Click(BtnNext());
    EXPECT_EQ(PlayedWrong(), 1);
    EXPECT_EQ(Played(voice), 1);
    EXPECT_FALSE(game->IsShowingMemorizeInstruction());
    // The second picture lies in the first one's bucket, so this drop has to swap the two: the
    // single drag puts both right, and the win below depends on it.
    DragWorld(At(game->solution[0].sprite.get()), At(game->solution[1].sprite.get()));
    Click(BtnNext());
    EXPECT_EQ(PlayedVictory(), 1);
}

// Which switches each difficulty turns on, seen from what the child meets.
TEST_F(RecallBucketsTest, DifficultiesDrawNewArrangementsAndMoveTheBuckets) {
    struct Case {
        const char* scene;
        size_t pictures;
        bool bucketsMoveWhenRecalling;
        bool dealtIntoBuckets;
    };
    for (const Case& c : {Case{"RecallBucketsEasy", 2, false, false}, Case{"RecallBuckets", 3, false, false},
                          Case{"RecallBucketsHard", 4, true, false}, Case{"RecallBucketsVeryHard", 5, true, true}}) {
        SCOPED_TRACE(c.scene);
        OpenRecall(c.scene);
        EXPECT_EQ(game->Sprites().size(), c.pictures);
        // Each round is noted as the bucket names in solution order. Moving a bucket leaves its
        // name alone, so more than one entry in the set means that the solution itself varied.
        std::set<std::vector<std::string>> arrangements;
        bool moved = false;
        for (int round = 0; round < 6; ++round) {
            std::vector<std::string> arrangement;
            for (const auto& e : game->solution) arrangement.push_back(e.bucket->ObjectName());
            arrangements.insert(arrangement);
            const std::vector<Vec3> before = BucketPositions();
            Click(BtnNext());
            // Gathered over six rounds: for a scene that moves its buckets, one round with a move
            // is enough, while for the others a single move fails the check.
            moved = moved || BucketPositions() != before;
            EXPECT_EQ(game->AreAllSpritesPlaced(), c.dealtIntoBuckets);
            if (c.dealtIntoBuckets) {
                // A deal that happened to equal the solution would hand over a finished round.
                EXPECT_FALSE(game->IsEachSpriteInCorrectBucket());
            }
            // The win key ends the round without a rebuild, and 2.1 seconds later the next
            // arrangement is up.
            PressKey(Key::W);
            RunSeconds(2.1);
        }
        EXPECT_GT(arrangements.size(), 1u);
        EXPECT_EQ(moved, c.bucketsMoveWhenRecalling);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}

}  // namespace
}  // namespace bs
