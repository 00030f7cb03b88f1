// The showing hand in every minigame, as a child who can't read meets it: the first move shown
// on the first round of a run, the hand out of the way at the first touch, and shown again with
// the instruction after ten quiet seconds, twice a round at most.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/time.h"
#include "framework/game.h"
#include "minigames/game_correction_task.h"
#include "minigames/game_drag_into_buckets.h"
#include "minigames/game_memory.h"
#include "minigames/game_reaction.h"
#include "minigames/game_recall_buckets.h"
#include "minigames/game_recall_subset.h"
#include "minigames/game_schulte_table.h"
#include "tests/minigames/minigame_drag_fixture.h"

namespace bs {
namespace {

class ShowingHandTest : public MinigameDragTest {
protected:
    Game* game() const { return FindObjectOfType<Game>(); }
    const ShowingHand& Hand() const { return game()->Hand(); }
    // Runs frames until `done` holds; false if `seconds` went by first.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }
    bool HandDrawn() const {
        for (const auto& t : null.renderer.lastTextures)
            if (t.texture && t.texture->name.starts_with("gui/showing_hand") && !t.texture->name.ends_with("_shadow") &&
                t.tint.a > 0)
                return true;
        return false;
    }
    int Said(const std::string& key) const {
        int n = 0;
        for (const auto& p : null.audio.played) n += p.clip && p.clip->path.ends_with("/" + key + ".opus");
        return n;
    }
    static Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    // Plays the showing out, frame by frame: the hand never covers the middle of what it shows
    // (for a drag: the piece as it starts, the bucket as it ends). Returns the frames drawn.
    int PlayOutWithoutCovering() {
        const ShownMove move = Hand().Move();
        const Camera* camera = game()->GetComponent<Camera>();
        const bool drag = move.kind == ShownMove::Kind::Drag;
        bool pressedOnce = false;
        int drawn = 0;
        for (int frame = 0; frame < 600 && Hand().IsPlaying(); ++frame) {
            ShowingHand::Pose pose;
            if (Hand().CurrentPose(camera, pose) && pose.alpha > 0.05f) {
                ++drawn;
                pressedOnce |= pose.pressed > 0;
                Rect shown = move.button;
                if (move.kind != ShownMove::Kind::Button)
                    shown = ShowingHand::ScreenRectOf((drag && pressedOnce ? move.target : move.piece).get(), camera);
                // (A drag's hand is on its way while pressed.)
                if (!(drag && pose.pressed > 0)) {
                    EXPECT_FALSE(pose.hand.Contains(Centre(shown))) << "frame " << frame;
                }
            }
            RunFrames(1);
        }
        EXPECT_FALSE(Hand().IsPlaying()) << "the showing ends by itself";
        return drawn;
    }
};

// Each minigame's first move, and how to reach its task (the recall games show their pictures
// first, until the done button).
TEST_F(ShowingHandTest, EveryMinigameShowsItsFirstMoveOnItsFirstRound) {
    const struct {
        const char* scene;
        bool pressDoneFirst;
        ShownMove::Kind kind;
        std::function<bool(Game*, const ShownMove&)> right;
    } cases[] = {
        {"SchulteTableEasy", false, ShownMove::Kind::Tap,
         [](Game* g, const ShownMove& m) {
             auto* s = static_cast<GameSchulteTable*>(g);
             for (size_t i = 0; i < s->BgTiles().size(); ++i)
                 if (s->BgTiles()[i]->GetSceneObject() == m.piece.get())
                     return s->PlacedSprite(static_cast<int>(i)) == s->spritesCorrectSequence[0].get();
             return false;
         }},
        {"CorrectionEasy", false, ShownMove::Kind::Tap,
         [](Game* g, const ShownMove& m) {
             auto* c = static_cast<GameCorrectionTask*>(g);
             for (size_t i = 0; i < c->BgTiles().size(); ++i)
                 if (c->BgTiles()[i]->GetSceneObject() == m.piece.get()) return c->NeedsMark(static_cast<int>(i));
             return false;
         }},
        {"MemoryEasy", false, ShownMove::Kind::Tap,
         [](Game* g, const ShownMove& m) {
             for (const auto& card : static_cast<GameMemory*>(g)->Cards())
                 if (card->GetSceneObject() == m.piece.get()) return !card->IsOpen() && !card->IsFlipping();
             return false;
         }},
        {"ReactionEasy", false, ShownMove::Kind::Tap,
         [](Game* g, const ShownMove& m) {
             auto* r = static_cast<GameReaction*>(g);
             return m.piece.get() == r->alertButton.get() && r->ShouldTapNow();
         }},
        {"RecallSubsetEasy", true, ShownMove::Kind::Tap,
         [](Game* g, const ShownMove& m) {
             for (const auto& s : static_cast<GameRecallSubset*>(g)->CorrectSubset())
                 if (s->GetSceneObject() == m.piece.get()) return true;
             return false;
         }},
        {"DragIntoBucketsEasy", false, ShownMove::Kind::Drag,
         [](Game* g, const ShownMove& m) {
             for (const auto& e : static_cast<GameDragIntoBuckets*>(g)->solution)
                 if (e.sprite->GetSceneObject() == m.piece.get()) return e.bucket->GetSceneObject() == m.target.get();
             return false;
         }},
        {"RecallBucketsEasy", true, ShownMove::Kind::Drag,
         [](Game* g, const ShownMove& m) {
             for (const auto& e : static_cast<GameRecallBuckets*>(g)->solution)
                 if (e.sprite->GetSceneObject() == m.piece.get()) return e.bucket->GetSceneObject() == m.target.get();
             return false;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Open(c.scene);
        if (c.pressDoneFirst) {
            RunSeconds(2);
            EXPECT_FALSE(Hand().IsPlaying()) << "the first showing is of the task, not of the done button";
            Click(BtnNext());
        }
        ASSERT_TRUE(RunUntil([&] { return Hand().IsPlaying(); }, 8));
        const ShownMove move = Hand().Move();
        EXPECT_EQ(move.kind, c.kind);
        EXPECT_TRUE(c.right(game(), move));
        RunFrames(1);
        EXPECT_TRUE(HandDrawn());
        size_t objects = AllSceneObjects().size();
        EXPECT_GT(PlayOutWithoutCovering(), 60);
        RunFrames(1);
        EXPECT_EQ(AllSceneObjects().size(), objects) << "a dragged piece's copy is gone with the hand";
        EXPECT_EQ(game()->Guide().ShowingsThisRound(), 1);
        // No more in the next quiet seconds: once per run, then only for a child who waits.
        RunSeconds(5);
        EXPECT_FALSE(Hand().IsPlaying());
    }
}

// The copy a drag carries looks like the piece but is no piece: a touch on it picks up the
// piece underneath or nothing, never the copy.
TEST_F(ShowingHandTest, ADraggedPiecesCopyTakesNoTouches) {
    Open("DragIntoBucketsEasy");
    auto* g = GameOf<GameDragIntoBuckets>();
    ASSERT_TRUE(RunUntil([&] { return Hand().IsPlaying(); }, 3));
    const size_t before = AllSceneObjects().size();
    ASSERT_TRUE(RunUntil([&] { return AllSceneObjects().size() > before; }, 2)) << "a copy travels with the hand";
    RunSeconds(0.5);  // half-way to the bucket
    const SceneObject* piece = Hand().Move().piece.get();
    SceneObject* copy = nullptr;
    for (SceneObject* o : AllSceneObjects())
        if (o != piece && o->name == piece->name) copy = o;
    ASSERT_NE(copy, nullptr);
    const Ref<SceneObject> copyRef = copy;
    for (const BoxCollider* box : copy->GetComponentsInChildren<BoxCollider>(true)) EXPECT_FALSE(box->Enabled());
    for (const KitSprite* k : copy->GetComponentsInChildren<KitSprite>(true)) EXPECT_LT(k->color.a, 1.0f);
    const Vec3 at = copy->Position();
    DragWorld(at, at + Vec3{0.3f, 0, 0});
    EXPECT_EQ(g->DraggedSprite(), nullptr);
    for (size_t k = 0; k < g->Sprites().size(); ++k)
        EXPECT_NEAR(g->Sprites()[k]->GetSceneObject()->Position().x, g->InitialSpritePos(k).x, 1e-4f) << "nothing moved";
    EXPECT_FALSE(copyRef) << "the touch sent the hand aside, and its copy with it";
    RunSeconds(ShowingHand::STEP_ASIDE);
    EXPECT_FALSE(Hand().IsPlaying());
}

// A piece at the right edge is shown from the left, a control in the bottom right corner from
// above: the hand turns to stay on the screen (its picture at rest at least nine tenths on it).
TEST_F(ShowingHandTest, TheHandTurnsToStayOnTheScreen) {
    const struct {
        const char* scene;
        ShownMove::Kind kind;
        double wait;  // the recall game's done button is shown to a child who waits
    } cases[] = {
        {"ReactionEasy", ShownMove::Kind::Tap, 8},
        {"RecallSubsetEasy", ShownMove::Kind::Button, MoveGuide::IDLE_SECONDS + 2},
    };
    for (const Vec2 size : {Vec2{480, 320}, Vec2{720, 1280}, Vec2{1024, 1024}}) {
        null.renderer.SetScreenSize(size);
        RunFrames(1);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(static_cast<int>(size.x)));
            MoveGuide::ResetRun();
            Open(c.scene);
            ASSERT_TRUE(RunUntil([&] { return Hand().IsPlaying(); }, c.wait));
            EXPECT_EQ(Hand().Move().kind, c.kind);
            RunSeconds(ShowingHand::GLIDE + ShowingHand::PRESS);
            ShowingHand::Pose pose;
            ASSERT_TRUE(Hand().CurrentPose(game()->GetComponent<Camera>(), pose));
            const Rect& r = pose.hand;
            const float x0 = std::max(r.x, 0.0f), x1 = std::min(r.xMax(), size.x);
            const float y0 = std::max(r.y, 0.0f), y1 = std::min(r.yMax(), size.y);
            EXPECT_GE((x1 - x0) * (y1 - y0), 0.9f * r.width * r.height) << "facing " << pose.facing;
        }
    }
}

TEST_F(ShowingHandTest, TheHandStepsAsideAtTheFirstTouchAndShowsTheFirstMoveOncePerRun) {
    Open("SchulteTableEasy");
    ASSERT_TRUE(RunUntil([&] { return Hand().IsPlaying(); }, 2));
    RunSeconds(0.3);
    Tap({5, static_cast<float>(Screen::Height()) / 2});  // beside the table: any touch
    EXPECT_TRUE(RunUntil([&] { return !Hand().IsPlaying(); }, ShowingHand::STEP_ASIDE + 0.05f));
    RunFrames(1);
    EXPECT_FALSE(HandDrawn());

    // A key that moves the focus is a touch too.
    Open("MemoryEasy");
    ASSERT_TRUE(RunUntil([&] { return Hand().IsPlaying(); }, 5));
    PressKey(Key::Right);
    EXPECT_TRUE(RunUntil([&] { return !Hand().IsPlaying(); }, ShowingHand::STEP_ASIDE + 0.05f));

    // The same minigame again, at another difficulty too: the child has seen it in this run.
    for (const char* scene : {"SchulteTableEasy", "SchulteTable"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        EXPECT_FALSE(RunUntil([&] { return Hand().IsPlaying(); }, 3));
    }
    // A child who makes a move before the hand comes needs no showing: another minigame, its
    // first tile tapped at once.
    Open("CorrectionEasy");
    Tap({5, static_cast<float>(Screen::Height()) / 2});
    EXPECT_FALSE(RunUntil([&] { return Hand().IsPlaying(); }, 3));
}

TEST_F(ShowingHandTest, AfterTenQuietSecondsTheInstructionIsSaidAgainWithTheHandTwiceARoundAtMost) {
    Open("SchulteTableEasy");
    ASSERT_TRUE(RunUntil([&] { return Hand().IsPlaying(); }, 2));  // the first round's showing
    ASSERT_EQ(Said("STR_INSTR_SCHULTE_TABLE"), 1);
    RunSeconds(MoveGuide::IDLE_SECONDS - 1.5);
    EXPECT_EQ(Said("STR_INSTR_SCHULTE_TABLE"), 1);
    EXPECT_TRUE(RunUntil([&] { return Hand().IsPlaying(); }, 2));
    EXPECT_EQ(Said("STR_INSTR_SCHULTE_TABLE"), 2);
    EXPECT_EQ(game()->Guide().ShowingsThisRound(), 2);
    RunSeconds(3 * MoveGuide::IDLE_SECONDS);
    EXPECT_EQ(Said("STR_INSTR_SCHULTE_TABLE"), 2) << "twice a round at most";

    // The next round: shown again only to a child who waits, and a touch starts the ten seconds
    // anew.
    PressKey(Key::W);
    RunSeconds(2.5);
    ASSERT_EQ(game()->Guide().ShowingsThisRound(), 0);
    RunSeconds(MoveGuide::IDLE_SECONDS - 2);
    Tap({5, static_cast<float>(Screen::Height()) / 2});
    RunSeconds(MoveGuide::IDLE_SECONDS - 1);
    EXPECT_EQ(Said("STR_INSTR_SCHULTE_TABLE"), 2);
    EXPECT_TRUE(RunUntil([&] { return Hand().IsPlaying(); }, 2));
    EXPECT_EQ(Said("STR_INSTR_SCHULTE_TABLE"), 3);
    EXPECT_EQ(game()->Guide().ShowingsThisRound(), 1);
}

// A still screen lets the loop sleep (the virtual clock jumps as the real one would): the ten
// seconds are engine time, and the loop wakes for the reminder.
TEST_F(ShowingHandTest, TheReminderComesOnTimeWhileTheLoopSleeps) {
    Open("SchulteTableEasy");
    ASSERT_TRUE(RunUntil([&] { return Hand().IsPlaying(); }, 2));
    RunSeconds(3);  // the first showing is over
    ASSERT_FALSE(Hand().IsPlaying());
    null.clock.sleeps = true;
    int frames = 0;
    while (!Hand().IsPlaying() && Time::time() < 20 && frames < 1000) {
        null.clock.inputAt = 30;
        RunFrames(1);
        ++frames;
    }
    EXPECT_TRUE(Hand().IsPlaying());
    EXPECT_NEAR(Time::time(), MoveGuide::IDLE_SECONDS, 0.1);
    EXPECT_LT(frames, 120) << "it slept until then (six seconds at full rate are 360 frames)";
    EXPECT_EQ(Said("STR_INSTR_SCHULTE_TABLE"), 2);
}

}  // namespace
}  // namespace bs
