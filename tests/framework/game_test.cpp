// The round framework played through a small minigame (tap every flower) on the null backend:
// taps, keys and the virtual clock, as a child would play it.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "framework/screen_time.h"
#include "framework/victory_effect.h"
#include "localization/language_utils.h"
#include "tests/framework/round_fixture.h"
#include "tests/framework/tap_garden_game.h"

using namespace bs;

namespace {

// Adds the garden game and taps aimed at its flowers to the round fixture. The game pointer
// belongs to the loaded garden scene: it stays good over further rounds, which are played in the
// same scene, but not after another scene has been loaded.
class GameTest : public RoundTest {
protected:
    // Loads the garden; `configure` may change the scene's settings before the start hook.
    template <class Fn>
    void LoadGarden(Fn&& configure) {
        // A fatal assertion returns from the function it stands in, so a failure here leaves this
        // helper and not the test that called it.
        ASSERT_TRUE(LoadScene("TapGarden"));
        game = FindObjectOfType<TapGardenGame>();
        ASSERT_NE(game, nullptr);
        configure(*game);
        RunFrames(1);
        ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
    void LoadGarden() {
        LoadGarden([](TapGardenGame&) {});
    }
    void LoadGardenWithoutPopup() {
        LoadGarden([](TapGardenGame& g) { g.showInstructionPopupAtStart = false; });
    }
    void TapFlower(size_t index) {
        SceneObject* flower = game->flowers[index].get();
        ASSERT_NE(flower, nullptr);
        const Vec3 p = Camera::Main()->WorldToScreenPoint(flower->Position());
        // The projected y runs up from the bottom edge while a tap's y runs down from the top,
        // hence the subtraction: on a screen 600 high, a flower at 150 is tapped at 450.
        Tap({p.x, static_cast<float>(Screen::Height()) - p.y});
        RunFrames(1);  // the garden hands a tap on one frame after its release
    }
    void TapAllFlowers() {
        for (size_t i = 0; i < game->flowers.size(); ++i) TapFlower(i);
    }
    const std::string& Instruction() const { return LanguageUtils::Get("STR_INSTR_CORRECTION"); }

    TapGardenGame* game = nullptr;
};

TEST_F(GameTest, CreationSetsTheCameraUpAndMakesTheTimerAndTheFrame) {
    LoadGarden();
    // The game component sits on the camera's own object, so the position checked below is the
    // camera's.
    Camera* camera = game->GetComponent<Camera>();
    EXPECT_EQ(camera->orthographicSize, 1);
    EXPECT_EQ(game->GetSceneObject()->Position(), (Vec3{0, 0, -10}));
    ASSERT_NE(game->Timer(), nullptr);
    SceneObject* frame = FindObject("SceneFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Position(), (Vec3{0, 0.2f, -8}));
}

TEST_F(GameTest, TheStartPopupShowsTheInstructionAndItsButtonStartsTheRoundATenthOfASecondLater) {
    LoadGarden();
    EXPECT_TRUE(game->ShowingInstructionsAtStart());
    EXPECT_FALSE(game->IsInteractable());
    EXPECT_EQ(TextIn(Popup::RectMessage()), "Find every picture like the one in the frame!");
    EXPECT_TRUE(DrewTexture("gui/btn_ok"));
    EXPECT_FALSE(DrewTexture("gui/btn_close"));  // the popup is all there is
    EXPECT_EQ(game->roundsStarted, 0);
    EXPECT_EQ(PlayedCount(assets->audioNewRound), 0);

    // The popup keeps taps from the garden: this one is aimed right at a flower and must not be
    // delivered.
    TapFlower(0);
    EXPECT_EQ(game->tapsDelivered, 0);

    TapCentreOf(Popup::RectBtnCenter());
    EXPECT_EQ(PlayedCount(assets->audioButtonPress), 1);
    EXPECT_EQ(game->roundsStarted, 0);
    // The button's click is heard at once, but the round waits out its tenth of a second. The game
    // stays closed to taps meanwhile, so the tap that ends the popup cannot count for a flower as
    // well.
    RunFrames(2);
    EXPECT_EQ(game->roundsStarted, 0);
    EXPECT_FALSE(game->IsInteractable());
    RunSeconds(0.1);
    EXPECT_EQ(game->roundsStarted, 1);
    EXPECT_EQ(PlayedCount(assets->audioNewRound), 1);
    EXPECT_TRUE(game->IsInteractable());

    // The ordinary screen: the instruction line in its bubble, exit, question, the timer.
    EXPECT_EQ(TextIn(game->RectInstructions()), Instruction());
    EXPECT_EQ(game->RectInstructions(), (Rect{144, 526, 672, 96}));
    // The bubble encloses the text: it spans 112 to 844 across and 520 to 632 down, the text 144
    // to 816 and 526 to 622.
    EXPECT_EQ(game->RectInstructionsBg(), (Rect{112, 520, 732, 112}));
    bool bubble = false;
    // Texture and rectangle have to match in the same draw, which a check by texture name alone
    // would not show.
    for (const auto& t : null.renderer.lastTextures)
        bubble |= t.texture == assets->texSpeechBg && t.rect == game->RectInstructionsBg();
    EXPECT_TRUE(bubble);
    EXPECT_TRUE(DrewTexture("gui/btn_close"));
    EXPECT_TRUE(DrewTexture("gui/btn_q"));
    EXPECT_TRUE(null.renderer.DrewText("00:00"));
}

TEST_F(GameTest, WithoutAnInstructionThereIsNoStartPopupAndTheRoundStartsAtOnce) {
    LoadGarden([](TapGardenGame& g) { g.instructions = ""; });
    // The scene asks for a start popup, as the test before this one relies on, but an empty
    // instruction overrules that. The round has then already begun in the single frame that
    // LoadGarden runs.
    EXPECT_FALSE(game->ShowingInstructionsAtStart());
    EXPECT_EQ(game->roundsStarted, 1);
    EXPECT_EQ(PlayedCount(assets->audioNewRound), 1);
    EXPECT_FALSE(DrewTexture("gui/speech_bg"));
}

TEST_F(GameTest, ARoundWonByTapsCelebratesAndANewRoundFollowsTwoSecondsLater) {
    LoadGardenWithoutPopup();
    TapFlower(0);
    TapFlower(1);
    EXPECT_FALSE(game->RoundWon());
    EXPECT_EQ(PlayedCount(assets->audioVictory), 0);
    TapFlower(2);
    EXPECT_TRUE(game->RoundWon());
    EXPECT_FALSE(game->IsInteractable());
    EXPECT_EQ(PlayedCount(assets->audioVictory), 1);

    auto effects = FindObjectsOfType<VictoryEffect>();
    ASSERT_EQ(effects.size(), 1u);
    SceneObject* effect = effects[0]->GetSceneObject();
    // The effect is placed relative to the game's object, one unit further along z, and not at a
    // fixed point of the scene.
    EXPECT_EQ(effect->Position(), (game->GetSceneObject()->Position() + Vec3{0, 0, 1}));
    ASSERT_FALSE(effect->Children().empty());
    auto* piece = effect->Children()[0]->GetComponent<KitSprite>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->collection->name, "effects");
    EXPECT_GE(piece->SpriteIndex(), 0);

    EXPECT_EQ(TextIn(game->RectInstructions()), "");  // the line gives way after a win
    EXPECT_TRUE(DrewTexture("gui/btn_close"));
    EXPECT_TRUE(DrewTexture("gui/btn_q"));
    EXPECT_FALSE(DrewTexture("gui/btn_next"));

    // The two waits straddle the 2 second mark. At 1.6 s the effect has gone but the next round
    // has not begun; 0.5 s more makes 2.1 s, and it has.
    RunSeconds(1.6);
    EXPECT_TRUE(FindObjectsOfType<VictoryEffect>().empty());  // it ends by itself
    EXPECT_EQ(game->roundsStarted, 1);
    RunSeconds(0.5);
    EXPECT_EQ(game->roundsStarted, 2);
    EXPECT_EQ(PlayedCount(assets->audioNewRound), 2);
    EXPECT_FALSE(game->RoundWon());
    EXPECT_TRUE(game->flowers[0]->ActiveSelf());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TapGarden");
    EXPECT_EQ(TextIn(game->RectInstructions()), Instruction());
}

TEST_F(GameTest, TheCheatKeyWinsTheRoundOnceAndDoesNothingAfterAWin) {
    LoadGardenWithoutPopup();
    PressKey(Key::W);
    EXPECT_TRUE(game->RoundWon());
    EXPECT_EQ(game->roundsWon, 1);
    PressKey(Key::W);
    // The win, its sound and its effect are counted separately, since a second key press that got
    // past the won state could repeat any of them.
    EXPECT_EQ(game->roundsWon, 1);
    EXPECT_EQ(PlayedCount(assets->audioVictory), 1);
    EXPECT_EQ(FindObjectsOfType<VictoryEffect>().size(), 1u);
}

TEST_F(GameTest, EveryEffectOfTheSharedAssetsCanBeTheOne) {
    std::vector<std::string> seen;
    // The effect is drawn anew for each win, so the loop plays up to twelve rounds and ends early
    // once three different types have been seen. The scene is loaded in the first pass only; later
    // rounds follow by themselves.
    for (int round = 0; round < 12 && seen.size() < 3; ++round) {
        if (round == 0) LoadGardenWithoutPopup();
        PressKey(Key::W);
        auto effects = FindObjectsOfType<VictoryEffect>();
        ASSERT_FALSE(effects.empty());
        const std::string name = effects.back()->GetType().name;
        if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
        // Runs past the 2 second wait after a win. Without it the next key press would fall into
        // the won state and be ignored.
        RunSeconds(2.1);
        ASSERT_FALSE(game->RoundWon());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(GameTest, TheExitButtonAndEscapeLeaveForTheMinigameSelection) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "exit button");
        LoadGardenWithoutPopup();
        const int clicks = PlayedCount(assets->audioButtonPress);
        if (escape) PressKey(Key::Escape);
        else TapCentreOf(game->RectExit());
        // Compared with the count at the start of the pass, because the loop goes through the
        // scene twice in one test. The button adds one click sound and Escape adds none.
        EXPECT_EQ(PlayedCount(assets->audioButtonPress), clicks + (escape ? 0 : 1));
        EXPECT_TRUE(SceneManager::IsLoading());
        RunFrames(1);
        // From the next pass on only the loading label may be drawn; a short load shows none.
        if (SceneManager::ActiveSceneName() == "TapGarden") {
            EXPECT_TRUE(null.renderer.lastTexts.empty());
            EXPECT_TRUE(null.renderer.lastTextures.empty());
        }
        RunFrames(3);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "MinigamesSelection");
    }
}

TEST_F(GameTest, ThePausingWaitGoesOnBySecondsUntilTheGameIsInteractableAgain) {
    LoadGardenWithoutPopup();
    const double t0 = Time::time();
    game->StartPausingWait(2);
    // The popup opens at 1.5 s, before the wait of 2 s is over. It is dismissed at 4.2 s and gone
    // by 4.35 s, yet the wait looks only once a second and so ends at the 5 s check.
    RunUntil(t0 + 1.5);
    TapCentreOf(game->RectBtnQ());
    EXPECT_TRUE(game->ShowingGameExplanation());
    RunUntil(t0 + 4.2);
    TapCentreOf(Popup::RectBtnCenter());
    RunUntil(t0 + 4.35);
    EXPECT_FALSE(game->ShowingGameExplanation());
    RunUntil(t0 + 4.95);
    // A negative value means that the wait has not ended yet.
    EXPECT_LT(game->pausingWaitEndedAt, 0);  // the checks at 2, 3 and 4 s found the popup up
    RunUntil(t0 + 5.1);
    // The small allowance below 5 s is for rounding; the 0.05 s above it leaves room for the frame
    // in which the check falls.
    EXPECT_GE(game->pausingWaitEndedAt, t0 + 5.0 - 1e-3);
    EXPECT_LE(game->pausingWaitEndedAt, t0 + 5.05);
    // The explanation covered about 1.5 to 4.3 s; the round's timer counted the rest.
    RunFrameAt(t0 + 6.5);
    // The popup was up for about 4.3 - 1.5 = 2.8 s. Of the 6.5 s that leaves 3.7 s, shown in whole
    // seconds as 00:03.
    EXPECT_EQ(TextIn(GUIUtils::MakeRect(4, 60, 44, 30)), "00:03");
}

TEST_F(GameTest, TheExplanationIsPurposeAndTipAndTheQuestionButtonNeedsOne) {
    const std::string purpose = LanguageUtils::Get("STR_PURPOSE_CORRECTION");
    const std::string tip = LanguageUtils::Get("STR_TIP_CORRECTION");
    // A purpose without a tip keeps the blank line that would have parted the two, so the expected
    // text ends in two line breaks. A tip alone gets none in front.
    const struct {
        const char* purposeKey;
        const char* tipKey;
        std::string text;  // empty: no question button
    } cases[] = {
        {"STR_PURPOSE_CORRECTION", "STR_TIP_CORRECTION", purpose + "\n\n" + tip},
        {"", "STR_TIP_CORRECTION", tip},
        {"STR_PURPOSE_CORRECTION", "", purpose + "\n\n"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.purposeKey) + " + " + c.tipKey);
        LoadGarden([&](TapGardenGame& g) {
            g.showInstructionPopupAtStart = false;
            g.explanationGamePurpose = c.purposeKey;
            g.explanationTip = c.tipKey;
        });
        EXPECT_EQ(DrewTexture("gui/btn_q"), !c.text.empty());
        // Tapped in the case without a button too: the place where it would be must not open an
        // empty explanation.
        TapCentreOf(game->RectBtnQ());
        EXPECT_EQ(game->ShowingGameExplanation(), !c.text.empty());
        if (c.text.empty()) continue;
        EXPECT_TRUE(Game::wasClickOnGUI());  // the click's frame; cleared by the next late update
        RunFrames(1);
        EXPECT_FALSE(Game::wasClickOnGUI());
        EXPECT_EQ(TextIn(Popup::RectMessage()), c.text);
        EXPECT_FALSE(game->IsInteractable());
        TapCentreOf(Popup::RectBtnCenter());
        // Long enough for the tenth of a second that the popup's button waits before the game
        // becomes interactable again.
        RunSeconds(0.15);
        EXPECT_FALSE(game->ShowingGameExplanation());
        EXPECT_TRUE(game->IsInteractable());
    }
}

TEST_F(GameTest, AnExplanationOpenedAfterAWinClosesBackIntoTheWonState) {
    // With the automatic switch off the won state lasts until the next button is used, so what is
    // seen after the popup closes is that state and not a new round.
    Game::SetAutoSwitchToNextSceneOnVictory(false);
    LoadGardenWithoutPopup();
    PressKey(Key::W);
    TapCentreOf(game->RectBtnQ());
    EXPECT_TRUE(game->ShowingGameExplanation());
    TapCentreOf(Popup::RectBtnCenter());
    RunSeconds(0.15);
    EXPECT_FALSE(game->ShowingGameExplanation());
    EXPECT_TRUE(game->RoundWon());
    EXPECT_TRUE(DrewTexture("gui/btn_next"));
}

TEST_F(GameTest, WhileAServiceDialogIsUpNothingOfTheGameIsDrawnOrClickedAndTheTimerStands) {
    LoadGardenWithoutPopup();
    // Starting from 1.5 s leaves almost half a second for the frames that run outside the dialogs
    // in both passes before the label would turn to 00:02.
    RunFrameAt(Time::time() + 1.5);
    EXPECT_EQ(TextIn(GUIUtils::MakeRect(4, 60, 44, 30)), "00:01");
    for (bool survey : {false, true}) {
        SCOPED_TRACE(survey ? "survey" : "parental gate");
        // Held weakly: the tap below may close the dialog, which destroys its object.
        Ref<SceneObject> dialog = CreateSceneObject("Dialog");
        if (survey) dialog->AddComponent<UserSatisfactionSurvey>();
        else dialog->AddComponent<ParentalGate>();
        RunFrames(1);  // the frame in which it appears still counts
        const double from = Time::time();
        // Five seconds pass in one step. If the timer counted them it would read at least 00:06
        // below instead of 00:01.
        RunFrameAt(from + 5);
        // The dialogs draw a close button of their own: the game's exit button is what must go.
        auto drewExit = [&] {
            for (const auto& t : null.renderer.lastTextures)
                if (t.texture && t.texture->name == "gui/btn_close" && t.rect == game->RectExit()) return true;
            return false;
        };
        EXPECT_FALSE(drewExit());
        EXPECT_FALSE(DrewTexture("gui/btn_q"));
        EXPECT_FALSE(null.renderer.DrewText(Instruction()));
        const int clicks = PlayedCount(assets->audioButtonPress);
        // A tap that got through to the exit button would show twice, as a click sound and as a
        // scene load, and both are ruled out below.
        TapCentreOf(game->RectExit());
        EXPECT_EQ(PlayedCount(assets->audioButtonPress), clicks);
        EXPECT_FALSE(SceneManager::IsLoading());
        EXPECT_EQ(TextIn(GUIUtils::MakeRect(4, 60, 44, 30)), "00:01");  // still drawn, not counting
        Destroy(dialog.get());
        null.input.MouseMove({-10, -10});  // off the button, which a mouse left over it lifts
        RunFrames(1);
        EXPECT_TRUE(drewExit());
    }
}

TEST_F(GameTest, WithoutTheAutomaticSwitchANextButtonStartsTheNextRound) {
    Game::SetAutoSwitchToNextSceneOnVictory(false);
    LoadGardenWithoutPopup();
    PressKey(Key::W);
    // Well past the 2 seconds after which the automatic switch would have begun the next round.
    RunSeconds(3);
    EXPECT_TRUE(game->RoundWon());
    EXPECT_EQ(game->roundsStarted, 1);
    EXPECT_TRUE(DrewTexture("gui/btn_next"));
    EXPECT_EQ(TextIn(game->RectInstructions()), "");
    const int clicks = PlayedCount(assets->audioButtonPress);
    TapCentreOf(game->RectBtnNext());
    // The next button acts at once: no time is run between the tap and this check, unlike after a
    // popup's button.
    EXPECT_EQ(game->roundsStarted, 2);
    EXPECT_FALSE(game->RoundWon());
    EXPECT_EQ(PlayedCount(assets->audioButtonPress), clicks);  // the next button is silent
    EXPECT_EQ(PlayedCount(assets->audioNewRound), 2);
}

// The child's time runs out in the middle of a round: the round goes on to its win and its
// celebration, and then the rest screen comes in place of the next round. A round left by its
// exit button ends the same way, through the menu it leads to.
TEST_F(GameTest, WhenTheDaysTimeRunsOutTheRoundInPlayFinishesBeforeTheRest) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left" : "won");
        LoadGardenWithoutPopup();
        const int child = ScreenTime::CurrentChild();
        ScreenTime::SetLimitMinutes(child, 10);
        // The ticks are a second apart and run from 0 to 601, so they span 601 seconds, one more
        // than the 600 of the 10 minute limit.
        for (int t = 0; t <= 10 * 60 + 1; ++t) ScreenTime::Tick(1e6 + t, true);
        ScreenTime::Tick(0, false);
        ASSERT_TRUE(ScreenTime::IsTimeUp(child));
        EXPECT_TRUE(ScreenTime::IsRoundInPlay());
        TapFlower(0);
        TapFlower(1);
        RunSeconds(1);
        EXPECT_EQ(game->tapsDelivered, 2) << "the round takes taps as before";
        EXPECT_FALSE(SceneManager::IsLoading());
        if (leave) {
            TapCentreOf(game->RectExit());
            // Two scene changes follow one another here, first to the selection and then to the
            // rest screen, hence more frames than the three given to the single change after a
            // win.
            RunFrames(6);
            EXPECT_EQ(SceneManager::ActiveSceneName(), Game::REST_SCENE) << "by way of the selection screen";
        } else {
            TapFlower(2);
            ASSERT_TRUE(game->RoundWon());
            // Stops just short of the 2 seconds that a celebration lasts. The 0.3 s after it makes
            // 2.2 s, and only then may the rest screen take over.
            RunSeconds(1.9);
            EXPECT_EQ(SceneManager::ActiveSceneName(), "TapGarden") << "the celebration is the child's";
            RunSeconds(0.3);
            RunFrames(3);
            EXPECT_EQ(SceneManager::ActiveSceneName(), Game::REST_SCENE);
            EXPECT_EQ(PlayedCount(assets->audioNewRound), 1) << "no new round began";
        }
        EXPECT_FALSE(ScreenTime::IsRoundInPlay());
        ScreenTime::Close();
    }
}

TEST_F(GameTest, InAStoryChapterAWinLeadsToTheChaptersNextScene) {
    // The garden is the first entry of the chapter, so a win moves on to the entry after it
    // instead of starting another round in place.
    ScenesNavigation::SetChapterScenes(2, {"TapGarden", "MinigamesSelection"});
    LoadGardenWithoutPopup();
    PressKey(Key::W);
    RunSeconds(2.05);
    // Shortly after the 2 second mark the load may be still under way or already done, and either
    // is right. The frames below let it finish before the scene name is checked.
    EXPECT_TRUE(SceneManager::IsLoading() || SceneManager::ActiveSceneName() == "MinigamesSelection");
    RunFrames(3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MinigamesSelection");
    EXPECT_EQ(PlayedCount(assets->audioNewRound), 1);
}

TEST_F(GameTest, TheNewRoundEventReachesItsHandlersUntilTheyAreRemoved) {
    LoadGardenWithoutPopup();
    game->RaiseNewRoundStarted();  // no handlers: nothing to do
    int calls = 0;
    // The token is what Remove needs to find this handler again. The lambda holds a reference to
    // the local counter, so it must be removed before the test returns.
    const EventToken token = game->OnNewRoundStartedEvent.Add([&] { ++calls; });
    game->RaiseNewRoundStarted();
    EXPECT_EQ(calls, 1);
    game->OnNewRoundStartedEvent.Remove(token);
    game->RaiseNewRoundStarted();
    // The count stays at one: the raise before the handler was added and the one after its removal
    // both pass it by.
    EXPECT_EQ(calls, 1);
}

}  // namespace
