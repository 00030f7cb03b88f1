/*
 * Joins four base names with four level suffixes and opens the resulting scenes one after another
 * in a single test. Log, chime count and game state are read after two frames, and a failure is
 * traced to its scene by name.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "minigames/game_correction_task.h"
#include "minigames/game_drag_into_buckets.h"
#include "minigames/game_recall_buckets.h"
#include "minigames/game_recall_subset.h"
#include "tests/minigames/minigame_drag_fixture.h"

namespace bs {
namespace {

class CorrectionRecallBucketsScenesTest : public MinigameDragTest {};

// Every shipped scene of the four minigames loads without a single error line, starts its
// first round with the new-round chime and shows its instruction.
TEST_F(CorrectionRecallBucketsScenesTest, AllSixteenScenesLoadAndStartARound) {
    for (const char* base : {"Correction", "RecallSubset", "DragIntoBuckets", "RecallBuckets"})
        for (const char* suffix : {"Easy", "", "Hard", "VeryHard"}) {
            const std::string scene = std::string(base) + suffix;
            SCOPED_TRACE(scene);
            log.Clear();
            // The chime count runs on from scene to scene, so it is taken before Open and compared
            // as a difference; with no assets yet it starts at 0.
            const int chimes = assets ? PlayedNewRound() : 0;
            Open(scene);
            RunFrames(2);
            for (const auto& e : log.Errors()) ADD_FAILURE() << e;
            EXPECT_EQ(PlayedNewRound(), chimes + 1);
            EXPECT_FALSE(null.renderer.DrewText("#!#"));
            bool started = false;
            if (auto* g = FindObjectOfType<GameCorrectionTask>()) started = g->NumToMark() > 0;
            if (auto* g = FindObjectOfType<GameRecallSubset>()) started = !g->CorrectSubset().empty() && g->DisplayedSprites().size() == g->CorrectSubset().size();
            // The else keeps the drag check from overwriting this result if a recall scene yields
            // that type too.
            if (auto* g = FindObjectOfType<GameRecallBuckets>()) started = g->IsShowingMemorizeInstruction() && g->AreAllSpritesPlaced();
            else if (auto* d = FindObjectOfType<GameDragIntoBuckets>()) started = !d->Sprites().empty() && d->buckets.size() >= d->Sprites().size();
            // A scene in which none of the games is found leaves started false and fails here.
            EXPECT_TRUE(started);
        }
}

}  // namespace
}  // namespace bs
