// The base of every minigame. It owns what all minigames share: the camera set-up, the timer,
// the instruction line and the optional instruction popup at the start, the explanation behind
// the question button, the exit button, victory (sound, voice, effect) and what follows it (a
// new round or the next scene), the Escape and cheat keys, and the pausing wait that minigames
// use for their own timed steps. A minigame supplies what a round is, what a tap does and when
// the round is won.
//
// The minigame's scene object also carries the orthographic camera and the audio source; Game
// reaches both as components of its own object.
#pragma once

#include <string>

#include "engine/core/routine.h"
#include "engine/core/scene_load.h"
#include "framework/checked_behaviour.h"
#include "framework/move_guide.h"
#include "framework/showing_hand.h"
#include "input/multicast_event.h"
#include "gui/popup.h"
#include "localization/voice_of_key.h"

namespace bs {
class AudioSource;
class Camera;
}  // namespace bs
class LocalizedVoiceover;
class TimerDisplay;

class Game : public CheckedBehaviour {
    BS_COMPONENT(Game, CheckedBehaviour)
public:
    // After a win, move on by itself two seconds later instead of showing a next button. On
    // unless set otherwise for the run (tests).
    static bool AUTO_SWITCH_TO_NEXT_SCENE_ON_VICTORY();
    static void SetAutoSwitchToNextSceneOnVictory(bool on);
    // Set in a GUI pass when one of Game's buttons took a click or any GUI control holds a press,
    // cleared in every late update: the tap dispatcher ignores the taps of the frame after. It is
    // the one answer to "did the GUI take this press?", shared by every minigame of the run.
    static bool wasClickOnGUI();
    static void SetWasClickOnGUI(bool taken);

    bool showFrameAroundScene = false;
    bool showInstructionPopupAtStart = false;
    std::string instructions;            // text key of the one-line instruction
    std::string explanationGamePurpose;  // text key: what the minigame trains
    std::string explanationTip;          // text key: a tip
    bs::Ref<LocalizedVoiceover> voiceInstructions;

    // Raised by OnNewRoundStarted; others add and remove handlers.
    MulticastEvent<Game> OnNewRoundStartedEvent;

    // False while the round is won or a popup is up. Minigames may narrow it.
    virtual bool IsInteractable() const;
    // The speaker at the end of the instruction bubble (drawn only where the instruction has a voice).
    const bs::Rect& RectBtnSpeaker() const { return rectBtnSpeaker; }
    // The scene object under a tap (the tap dispatcher calls this).
    virtual void OnObjectTapped(bs::SceneObject* obj) = 0;
    // Whether the last won round beat the best time at this difficulty (the bigger celebration).
    bool LastWinWasPersonalBest() const { return lastWinWasPersonalBest; }
    // The hand that shows the child a move, and when it does (read by tests and tools).
    const ShowingHand& Hand() const { return showingHand; }
    const MoveGuide& Guide() const { return moveGuide; }
    // The move the showing hand would show now: the right piece to tap, a piece and the bucket
    // it belongs in, or the control to press; None while there is nothing to do (cards still
    // turning, a picture yet to come).
    virtual ShownMove MoveToShow() { return {}; }

    // The part of the camera's view, in world units, where pieces may go: the visible area less
    // the strips of the corner buttons and the timer (left and right) and of the instruction
    // bubble (bottom). It follows the current screen size.
    struct Area {
        float left = 0, bottom = 0, right = 0, top = 0;
        float Width() const { return right - left; }
        float Height() const { return top - bottom; }
        bs::Vec3 Center(float z = 0) const { return {(left + right) / 2, (bottom + top) / 2, z}; }
    };
    Area PlayArea() const;
    // Lays the GUI controls and the minigame's pieces out for the current screen size. Start
    // lays the controls out and each round places its pieces; a change of the screen's size
    // runs it again, and the round goes on where it was.
    void FitToVisibleArea();
    void OnViewportChanged() override;

    // Engine callbacks: the start hook, the frame-update hook, the late update and the GUI pass.
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;
    // A round that goes with its scene is no longer in play.
    void OnDestroy() override;

    // Where a child goes after the round in play when their time for today is up.
    static constexpr const char* REST_SCENE = "TimeToRest";

protected:
    // A minigame that overrides it calls Game's first.
    void OnAwake() override;
    virtual void DrawInstructionsAtStart();
    // Places (or moves) the minigame's pieces inside PlayArea(); run again after a resize, so
    // it moves what is already there instead of making it anew.
    virtual void PlacePieces() {}
    virtual void StartNewRound() = 0;
    // Drawn at the end of each ordinary GUI pass.
    virtual void DrawCustomGameGUI() {}
    virtual bool AreVictoryConditionsMet() = 0;
    // A minigame that overrides it cleans up first (its routines, the timer), then calls this.
    virtual void OnRoundWon();

    void CheckVictory();
    void OnNewRoundStarted();
    void LoadNextScene();
    void LoadPrevScene();
    // Starts loading the exit scene (the minigame selection for every minigame scene).
    void OnClosePressed();
    // Waits `seconds`, then one more second at a time for as long as the game is not
    // interactable: a minigame's own timed steps never run behind a popup or after a win.
    bs::Routine WaitForSecondsAndPauseIfNonInteractable(float seconds);

    bs::AudioSource* Audio() const;
    bs::Camera* GameCamera() const;

    bool isRoundWon = false;
    bool isShowingInstructionsAtStart = false;
    bool isShowingGameExplanation = false;
    bs::Rect rectBtnNext, rectBtnBack, rectInstructions, rectInstructionsBg, rectExit, rectBtnQ;
    // The speaker at the end of the bubble, and the text's room beside it.
    bs::Rect rectBtnSpeaker, rectInstructionsBesideSpeaker;
    bs::Ref<TimerDisplay> timerDisplay;

private:
    // Every new round starts here: the minigame's StartNewRound, and the showing hand's round.
    void BeginRound();
    // The showing hand's frame: a touch sends it aside; a showing that is due starts.
    void GuideTheChild();
    void LayOutControls();
    void BuildExplanationText();
    void DrawInstructions();
    void DrawNextButton();
    void DrawSpeakerButton();
    // Says the instruction of the current step: voiceInstructions when the scene sets one, else
    // the clip the build spoke for the `instructions` key.
    void SayInstructions();
    bool CanSayInstructions();
    void DrawGameExplanation();
    void PlayGameWonParticleEffect();
    void PlayPersonalBestEffect();
    // Counts the round in the progress store (rounds, day, best time); false for no new best.
    bool RecordWonRound();
    void LoadScene(const std::string& scene);

    bs::Routine CloseInstructionsDialogAfterDelay();
    bs::Routine CloseGameExplanationAfterDelay();
    bs::Routine LoadNextSceneAfterDelay();
    // The first instruction waits for a phrase carried over from the scene before (the tapped
    // minigame's name), so that both are heard in full.
    bs::Routine SayInstructionsAfterCarriedPhrase();
    bool instructionsWaitForCarried = false;

    std::string gameExplanation;
    VoiceOfKey instructionsVoice;
    // The instruction last said: a minigame that switches step (memorise, then recall) changes
    // `instructions`, and the new one is said in the next frame.
    std::string spokenInstructions;
    bs::SceneLoad loadingLevelProgress;
    // A second press of a popup's button in the 0.1 s before it closes must not start the
    // round twice.
    bool isClosingInstructions = false;
    bool isClosingExplanation = false;
    // The win key's round earns nothing: no star, no best time.
    bool isWinFromWinKey = false;
    bool lastWinWasPersonalBest = false;
    // A round has begun in this scene (the instructions are closed): leaving it now counts.
    bool isRoundInPlay = false;
    ShowingHand showingHand;
    MoveGuide moveGuide;
    Popup::OnButtonClick onInstructionsClosed;
    Popup::OnButtonClick onExplanationClosed;
};
