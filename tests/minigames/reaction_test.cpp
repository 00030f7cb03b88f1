/*
 * Plays the reaction minigame frame by frame in its real scenes, checking scores and sounds, the
 * order of the sprites and the pace at which they change. Tests open a scene, wait until the
 * game's state calls for an action, tap through the null input and compare score, sounds and
 * sprite counter with values expected or noted earlier. The fixture's game pointer is shared by
 * the helpers, so a scene must be opened before any of them runs. Tests that loop over scenes or
 * cases clear the scene between passes and fetch the pointer again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/time.h"
#include "framework/tap_feedback.h"
#include "gui/popup.h"
#include "minigames/game_reaction.h"
#include "tests/minigames/minigame_fixture.h"

using namespace bs;

namespace {

class ReactionTest : public MinigameTest {
protected:
    GameReaction* OpenReaction(const std::string& scene) {
        Open(scene);
        game = FindObjectOfType<GameReaction>();
        return game;
    }
    // Runs frames until `done` holds; false if `seconds` went by first.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60) {
        // Time is counted in frames at 60 a second, so the default 60 seconds is 3600 frames. The
        // condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }
    bool WaitForRequired() {
        // A required sprite stays on show after it has been tapped; without the HasTappedCorrectly
        // check, a second ScoreOnce could tap the same sprite again and earn nothing.
        return RunUntil([&] { return game->ShouldTapNow() && !game->HasTappedCorrectly() && game->IsInteractable(); });
    }
    bool WaitForDistractor() {
        return RunUntil([&] { return !game->ShouldTapNow() && game->IsInteractable(); });
    }
    void TapAlert() { TapObject(game->alertButton.get()); }
    // One point, scored the way a child scores it.
    void ScoreOnce() {
        // A failed ASSERT leaves only this helper: the tap is skipped, but the calling test goes
        // on.
        ASSERT_TRUE(WaitForRequired());
        TapAlert();
    }

    // Belongs to the loaded scene, so it must not be used between SceneManager::Clear and the next
    // OpenReaction.
    GameReaction* game = nullptr;
};

TEST_F(ReactionTest, TappingEveryRequiredSpriteWinsTheRoundAndTheNextRoundStartsAfresh) {
    for (const char* scene : {"ReactionEasy", "ReactionVeryHard"}) {
        SCOPED_TRACE(scene);
        OpenReaction(scene);
        ASSERT_NE(game->CurrentSprite(), nullptr);
        ASSERT_NE(game->CurReqSprite(), nullptr);
        EXPECT_FALSE(game->ShouldTapNow()) << "never the required sprite first";
        RunFrames(1);
        EXPECT_TRUE(null.renderer.DrewText("0/" + std::to_string(game->scoreToWin)));
        for (int point = 1; point <= game->scoreToWin; ++point) {
            ScoreOnce();
            // The winning tap is left out because it plays no correct sound: a goal of 5 would
            // give 4 correct sounds and one victory.
            if (point < game->scoreToWin) {
                EXPECT_EQ(game->Score(), point);
                EXPECT_EQ(PlayedCorrect(), point);
            }
        }
        EXPECT_EQ(PlayedCorrect(), game->scoreToWin - 1) << "the winning tap plays the victory instead";
        EXPECT_EQ(PlayedWrong(), 0);
        EXPECT_EQ(PlayedVictory(), 1);
        // The sprites go and the button hides; no further sprite comes.
        EXPECT_EQ(game->CurrentSprite(), nullptr);
        EXPECT_EQ(game->CurReqSprite(), nullptr);
        EXPECT_FALSE(game->alertButton->ActiveSelf());
        EXPECT_FALSE(game->ReqSpriteBg()->ActiveSelf());
        const int shown = game->SpritesShown();
        // The two waits bracket the pause after a win: 1.8 seconds in, nothing new has come, and
        // by about 2.2 seconds the next round is running.
        RunSeconds(1.8);
        EXPECT_EQ(game->SpritesShown(), shown);

        RunSeconds(0.4);
        // One sound for the round that began with the scene and one for this round.
        EXPECT_EQ(PlayedNewRound(), 2);
        EXPECT_EQ(game->Score(), 0);
        EXPECT_EQ(game->SpritesShown(), 1);
        EXPECT_TRUE(game->alertButton->ActiveSelf());
        EXPECT_TRUE(game->ReqSpriteBg()->ActiveSelf());
        EXPECT_NE(game->CurrentSprite(), nullptr);
        // The delay grows while a round runs, so equality here shows that the new round went back
        // to the starting pace.
        EXPECT_FLOAT_EQ(game->CurDelaySecBtwSprites(), game->delaySecBtwSprites);
        ScoreOnce();
        EXPECT_EQ(game->Score(), 1);
        SceneManager::Clear();
        // Sound counts run over the whole play list; left uncleared, the next scene would begin
        // with this one's victory and new-round sounds.
        null.audio.played.clear();
    }
}

TEST_F(ReactionTest, TapsAtTheWrongMomentAndMissedSpritesCostAPointButNeverBelowZero) {
    struct Case {
        const char* name;
        int scoreFirst;   // points scored before the move
        int scoreAfter;
        int wrongSounds;
        int correctSounds;  // of the move itself
        bool buttonShakes;  // seen as well as heard, for a child with the sound off
    };
    const Case cases[] = {
        {"a tap on a distractor at 0 points", 0, 0, 1, 0, true},
        {"a tap on a distractor at 1 point", 1, 0, 1, 0, true},
        {"a required sprite let pass", 1, 0, 1, 0, true},
        {"a second tap on the same required sprite", 0, 1, 0, 1, false},
        {"a tap on the changing sprite itself", 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenReaction("ReactionEasy");
        for (int i = 0; i < c.scoreFirst; ++i) ScoreOnce();
        ASSERT_EQ(game->Score(), c.scoreFirst);
        const std::string name = c.name;
        int wrong = 0, correct = 0;
        // A prefix match, so both distractor cases come here. The branches go by the case's name:
        // one renamed without its branch would fall through to the last else.
        if (name.rfind("a tap on a distractor", 0) == 0) {
            ASSERT_TRUE(WaitForDistractor());
            // Counted after the wait, so the sounds of the points scored beforehand stay out of
            // the differences below.
            wrong = PlayedWrong();
            correct = PlayedCorrect();
            TapAlert();
        } else if (name == "a required sprite let pass") {
            ASSERT_TRUE(WaitForRequired());
            const int shown = game->SpritesShown();
            wrong = PlayedWrong();
            correct = PlayedCorrect();
            ASSERT_TRUE(RunUntil([&] { return game->SpritesShown() != shown; }));
            EXPECT_EQ(PlayedWrong(), wrong + 1) << "the point goes when the next sprite comes";
        } else if (name == "a second tap on the same required sprite") {
            ASSERT_TRUE(WaitForRequired());
            wrong = PlayedWrong();
            correct = PlayedCorrect();
            // Both taps come with no wait between them, while the same sprite is up: the first
            // takes the score from 0 to 1, the second neither scores nor costs.
            TapAlert();
            TapAlert();
        } else {
            wrong = PlayedWrong();
            correct = PlayedCorrect();
            TapObject(game->CurrentSprite());
        }
        EXPECT_EQ(game->Score(), c.scoreAfter);
        EXPECT_EQ(PlayedWrong() - wrong, c.wrongSounds);
        EXPECT_EQ(PlayedCorrect() - correct, c.correctSounds);
        // Read straight after the move, while a shake would still be running. A button without the
        // component counts as not shaking.
        const TapFeedback* feedback = game->alertButton->GetComponent<TapFeedback>();
        EXPECT_EQ(feedback && feedback->IsShaking(), c.buttonShakes);
        SceneManager::Clear();
        null.audio.played.clear();
    }
}

TEST_F(ReactionTest, TheRequiredSpriteIsNeverShownFirstTwiceInARowOrRightAfterItChanged) {
    OpenReaction("ReactionVeryHard");
    const float switchEvery = game->delaySecBtwReqSpriteSwitch;
    int lastShown = game->SpritesShown();
    int lastSprite = game->CurSpriteIndex();
    float lastSwitch = game->LastTimeReqSpriteSwitched();
    bool previousWasRequired = false;
    int required = 0, chances = 0, switches = 0;
    // Two minutes without a tap: only the rules of the sequence are watched.
    for (int frame = 0; frame < 120 * 60; ++frame) {
        RunFrames(1);
        // Only frames that bring a new sprite are judged; the rest of the 7200 are skipped.
        if (game->SpritesShown() == lastShown) continue;
        lastShown = game->SpritesShown();
        const bool isRequired = game->CurSpriteIndex() == game->CurReqSpriteIndex();
        EXPECT_EQ(isRequired, game->ShouldTapNow());
        EXPECT_NE(game->CurSpriteIndex(), lastSprite) << "no sprite twice in a row";
        const bool switched = game->LastTimeReqSpriteSwitched() != lastSwitch;
        if (switched) {
            ++switches;
            EXPECT_GE(game->LastTimeReqSpriteSwitched() - lastSwitch, switchEvery - 1e-3f);
            EXPECT_FALSE(isRequired) << "the sprite after a change is a distractor";
            lastSwitch = game->LastTimeReqSpriteSwitched();
        } else if (!previousWasRequired) {
            // Only draws in which the required sprite was allowed are counted. After a change it
            // is barred, and after a required sprite it would be a repeat, so counting those would
            // pull the share down.
            ++chances;
            required += isRequired;
        }
        previousWasRequired = isRequired;
        lastSprite = game->CurSpriteIndex();
    }
    EXPECT_GE(switches, 4);
    EXPECT_LE(switches, 6);
    // Whenever it may come, it comes about half of the time.
    ASSERT_GT(chances, 40);
    // At a chance of one half, 41 draws have a standard deviation of about 0.08, so 0.15 leaves
    // nearly two of them for luck.
    EXPECT_NEAR(static_cast<double>(required) / chances, 1 - game->distractionProbability, 0.15);
}

TEST_F(ReactionTest, TheRhythmGrowsCalmerUpToItsLimit) {
    struct Case {
        float msecPerSec;
        float seconds;
    };
    for (const Case c : {Case{2, 60}, Case{400, 60}}) {
        SCOPED_TRACE(c.msecPerSec);
        OpenReaction("ReactionVeryHard");
        game->increaseDelayBtwSpritesEverySecByMsec = c.msecPerSec;
        const float base = game->CurDelaySecBtwSprites();
        float previous = base;
        for (int frame = 0; frame < static_cast<int>(c.seconds * 60); ++frame) {
            RunFrames(1);
            EXPECT_GE(game->CurDelaySecBtwSprites(), previous);
            previous = game->CurDelaySecBtwSprites();
        }
        // Over 60 seconds, 2 ms per second adds 0.12 s to the base and 400 ms adds 24 s; whether
        // that passes the limit picks the branch below.
        const float expected = base + c.seconds * c.msecPerSec * 0.001f;
        // The tolerance is the growth over one delay with 30 percent to spare: for a delay of 1 s
        // at 2 ms per second, 0.0026 s plus 0.001 s for rounding.
        if (expected < game->maxSpriteDelaySec) {
            // Growth stops at the last sprite change, at most one delay before the end.
            EXPECT_NEAR(previous, expected, 1.3f * previous * c.msecPerSec * 0.001f + 1e-3f);
        } else {
            EXPECT_GE(previous, game->maxSpriteDelaySec);
            // The delay may end above the limit by part of a step instead of exactly on it. At 400
            // ms per second the bound is 1.8 times the limit.
            EXPECT_LT(previous, game->maxSpriteDelaySec + 2 * game->maxSpriteDelaySec * c.msecPerSec * 0.001f);
        }
        SceneManager::Clear();
    }
}

TEST_F(ReactionTest, TheRhythmWaitsWhileTheExplanationIsOpen) {
    OpenReaction("ReactionEasy");
    RunSeconds(0.5);
    const float s = Screen::ReferenceScale(Screen::Width(), Screen::Height());
    // Input pixels start at the top left, so this is 28 scaled units in from the right edge and
    // down from the top.
    Tap({static_cast<float>(Screen::Width()) - 28 * s, 28 * s});  // the question button
    ASSERT_FALSE(game->IsInteractable());
    // Noted once the explanation is open, so a sprite that came before it is not mistaken for one
    // shown during it.
    const int shown = game->SpritesShown();
    const int score = game->Score();
    RunSeconds(6);
    EXPECT_EQ(game->SpritesShown(), shown);
    EXPECT_EQ(game->Score(), score);
    const Rect ok = Popup::RectBtnCenter();
    Tap({ok.x + ok.width / 2, ok.y + ok.height / 2});
    // Closing the explanation must set the sequence going again within 2 seconds, not merely make
    // the game interactable.
    EXPECT_TRUE(RunUntil([&] { return game->SpritesShown() != shown; }, 2));
}

}  // namespace
