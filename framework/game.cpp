#include "framework/game.h"
#include "engine/core/scene.h"
#include "framework/my_audio_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "engine/core/scene_object.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/game_slots.h"
#include "framework/game_version.h"
#include "framework/level_nudge.h"
#include "framework/progress_store.h"
#include "framework/scenes_navigation.h"
#include "framework/screen_time.h"
#include "framework/screen_gui.h"
#include "framework/timer_display.h"
#include "framework/voice_player.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"
#include "localization/localized_voiceover.h"

using namespace bs;

BS_REGISTER_COMPONENT(Game);

namespace {
// What every minigame of the run shares.
struct Shared {
    bool autoSwitchToNextSceneOnVictory = true;
    bool wasClickOnGUI = false;
};
Shared& Kept() { return GameLocal<Shared>(GameSlot::Game); }
}  // namespace

bool Game::AUTO_SWITCH_TO_NEXT_SCENE_ON_VICTORY() { return Kept().autoSwitchToNextSceneOnVictory; }
void Game::SetAutoSwitchToNextSceneOnVictory(bool on) { Kept().autoSwitchToNextSceneOnVictory = on; }
bool Game::wasClickOnGUI() { return Kept().wasClickOnGUI; }
void Game::SetWasClickOnGUI(bool taken) { Kept().wasClickOnGUI = taken; }

void Game::DescribeFields(TypeBuilder<Game>& t) {
    t.StaticField("AUTO_SWITCH_TO_NEXT_SCENE_ON_VICTORY", +[]() -> bool& { return Kept().autoSwitchToNextSceneOnVictory; })
        .NonSerialized();
    t.StaticField("wasClickOnGUI", +[]() -> bool& { return Kept().wasClickOnGUI; }).NonSerialized();
    t.Field("showFrameAroundScene", &Game::showFrameAroundScene);
    t.Field("showInstructionPopupAtStart", &Game::showInstructionPopupAtStart);
    t.Field("isRoundWon", &Game::isRoundWon).Protected().NonSerialized();
    t.Field("isShowingInstructionsAtStart", &Game::isShowingInstructionsAtStart).Protected().NonSerialized();
    t.Field("isShowingGameExplanation", &Game::isShowingGameExplanation).Protected().NonSerialized();
    t.Field("rectBtnNext", &Game::rectBtnNext).Protected().NonSerialized();
    t.Field("rectBtnBack", &Game::rectBtnBack).Protected().NonSerialized();
    t.Field("rectInstructions", &Game::rectInstructions).Protected().NonSerialized();
    t.Field("rectInstructionsBg", &Game::rectInstructionsBg).Protected().NonSerialized();
    t.Field("rectExit", &Game::rectExit).Protected().NonSerialized();
    t.Field("rectBtnQ", &Game::rectBtnQ).Protected().NonSerialized();
    t.Field("instructions", &Game::instructions).Markers(CanBeEmpty | CanBeNull);
    t.Field("explanationGamePurpose", &Game::explanationGamePurpose).Markers(CanBeEmpty | CanBeNull);
    t.Field("explanationTip", &Game::explanationTip).Markers(CanBeEmpty | CanBeNull);
    t.Field("gameExplanation", &Game::gameExplanation).Private().NonSerialized();
    t.Field("timerDisplay", &Game::timerDisplay).Protected().NonSerialized();
    t.Field("voiceInstructions", &Game::voiceInstructions).Markers(CanBeNull);
}

AudioSource* Game::Audio() const { return GetComponent<AudioSource>(); }
// Looked up on each call, not cached, and possibly null: the callers test it and fall back to a
// default.
Camera* Game::GameCamera() const { return GetComponent<Camera>(); }

// ---- Creation and start -----------------------------------------------------------------

void Game::OnAwake() {
    CheckedBehaviour::OnAwake();
    // Kept as members because the popup takes its callback anew in each GUI pass. The closing flag
    // goes up before the routine starts, and only the routine lowers it, together with the flag
    // that shows the popup.
    onInstructionsClosed = [this] {
        if (isClosingInstructions) return;
        isClosingInstructions = true;
        StartRoutine(CloseInstructionsDialogAfterDelay());
    };
    onExplanationClosed = [this] {
        if (isClosingExplanation) return;
        isClosingExplanation = true;
        StartRoutine(CloseGameExplanationAfterDelay());
    };

    if (Camera* camera = GameCamera()) {
        // Half the view's height is 1, so y runs from -1 to 1 on every screen and only the width
        // follows the aspect ratio. The camera moves to the origin in x and y but keeps the depth
        // the scene gave it.
        camera->orthographicSize = 1;
        SceneObject* o = camera->GetSceneObject();
        o->SetPosition({0, 0, o->Position().z});
    }
    Assets* assets = Assets::Instance();
    // Without the assets or the template timerDisplay stays null, so each use of it below tests it
    // first.
    if (assets && assets->templateTimerDisplay) timerDisplay = Instantiate(assets->templateTimerDisplay.get(), Vec3{0, 0, 0}, Vec3{});
}

namespace {
// A screen narrower than the reference leaves the bubble's text less than half its width: the
// bubble grows upwards by this many reference units there, room for the two lines more that
// the instruction takes at a readable size.
float BubbleExtraHeight() { return GUIScale::IsNarrowerThanReference() ? 28.0f : 0.0f; }
}  // namespace

void Game::LayOutControls() {
    const float s = GUIScale::Scale();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float extra = BubbleExtraHeight();
    rectBtnNext = GUIUtils::MakeRect(-52, -52, 48, 48);
    rectBtnBack = GUIUtils::MakeRect(4, -52, 48, 48);
    // The text is centred on the bubble's body (from 58 to 8 units above the bottom edge, the
    // tail hangs below it), so that a second line, on a narrow screen, stays inside it too.
    rectInstructions = {72 * s, h - (57 + extra) * s, w - 144 * s, (48 + extra) * s};
    // The bubble starts 56 units from the left edge and ends 58 from the right one.
    rectInstructionsBg = {56 * s, h - (60 + extra) * s, w - 114 * s, (56 + extra) * s};
    rectExit = GUIUtils::MakeRect(4, 4, 48, 48);
    rectBtnQ = GUIUtils::MakeRect(-52, 4, 48, 48);
    // 44 units square in the bubble's right end, centred on its body; the text gives way to it.
    rectBtnSpeaker = {w - 58 * s - 48 * s, h - (55 + extra * 0.5f) * s, 44 * s, 44 * s};
    rectInstructionsBesideSpeaker = {rectInstructions.x, rectInstructions.y,
                                     rectBtnSpeaker.x - 4 * s - rectInstructions.x, rectInstructions.height};
}

Game::Area Game::PlayArea() const {
    // Reference units kept free: the buttons and the timer stand in 52-unit columns at the
    // sides, the bubble takes the bottom 60 units; a little air beside those. Between the top
    // corners the pieces may reach the edge.
    constexpr float SIDE = 58, TOP = 0;
    const float BOTTOM = 64 + BubbleExtraHeight();
    const Camera* cam = GameCamera();
    const float halfH = cam ? cam->orthographicSize : 1;
    const Vec3 c = cam ? cam->GetSceneObject()->Position() : Vec3{};
    const float w = static_cast<float>(std::max(Screen::Width(), 1)), h = static_cast<float>(std::max(Screen::Height(), 1));
    const float halfW = halfH * w / h;
    const float unit = 2 * halfH * GUIScale::Scale() / h;  // world units per reference unit
    Area a{c.x - halfW + SIDE * unit, c.y - halfH + BOTTOM * unit, c.x + halfW - SIDE * unit, c.y + halfH - TOP * unit};
    if (a.right < a.left) a.left = a.right = c.x;
    if (a.top < a.bottom) a.bottom = a.top = c.y;
    return a;
}

void Game::FitToVisibleArea() {
    // The scale is reset first because the steps after it read it: LayOutControls directly, and a
    // PlacePieces that asks for PlayArea through that.
    GUIScale::Reset();
    LayOutControls();
    if (TimerDisplay* timer = timerDisplay.get()) timer->LayOut();
    PlacePieces();
}

// Even before the start: a minigame may have placed its pieces when it woke.
void Game::OnViewportChanged() { FitToVisibleArea(); }

void Game::Start() {
    Assets* assets = Assets::Instance();
    if (showFrameAroundScene && assets && assets->templateSceneFrame) {
        const float cameraZ = GameCamera() ? GameCamera()->GetSceneObject()->Position().z : 0;
        Instantiate(assets->templateSceneFrame.get(), Vec3{0, 0.2f, cameraZ + 2}, Vec3{});
    }

    LayOutControls();

    isRoundWon = false;
    if (!showInstructionPopupAtStart || instructions.empty()) {
        BeginRound();
        AudioUtils::PlaySound(Audio(), assets ? assets->audioNewRound : nullptr);
    } else {
        isShowingInstructionsAtStart = true;
    }
    BuildExplanationText();
    int minigame = 0, difficulty = 0;
    if (Progress::ParseSceneName(SceneManager::ActiveSceneName(), minigame, difficulty)) Progress::NotePlayed(minigame, difficulty);
    if (VoicePlayer::IsCarrying()) {
        spokenInstructions = instructions;
        instructionsWaitForCarried = true;
        StartRoutine(SayInstructionsAfterCarriedPhrase());
    } else {
        SayInstructions();
    }
}

Routine Game::SayInstructionsAfterCarriedPhrase() {
    while (VoicePlayer::IsCarrying()) co_await NextFrame{};
    // Unless the speaker button (or a new step) said it meanwhile.
    if (instructionsWaitForCarried) SayInstructions();
}

void Game::SayInstructions() {
    // Both are set before speaking, and whether or not a voice is found: the lowered flag keeps
    // the waiting routine from repeating the phrase, and the recorded key keeps Update from
    // calling this again every frame.
    instructionsWaitForCarried = false;
    spokenInstructions = instructions;
    if (LocalizedVoiceover* voice = voiceInstructions.get()) {
        voice->Say(Audio());
        return;
    }
    instructionsVoice.SetKey(instructions);
    LocalizedVoiceover::SayKey(Audio(), instructionsVoice);
}

bool Game::CanSayInstructions() {
    // With the voice switched off a speaker that says nothing would only puzzle.
    if (!MyAudioSettings::IsVoiceOn()) return false;
    if (LocalizedVoiceover* voice = voiceInstructions.get()) return voice->CanSay();
    instructionsVoice.SetKey(instructions);
    return LocalizedVoiceover::CanSayKey(instructionsVoice);
}

void Game::BuildExplanationText() {
    // Cleared first, so that a second call does not append to the old text. The texts are looked
    // up here once and the result is kept; if it stays empty, OnGUI leaves out the question
    // button.
    gameExplanation.clear();
    if (!explanationGamePurpose.empty()) {
        gameExplanation += LanguageUtils::Get(explanationGamePurpose);
        gameExplanation += "\n\n";
    }
    if (!explanationTip.empty()) gameExplanation += LanguageUtils::Get(explanationTip);
}

bool Game::IsInteractable() const { return !isRoundWon && !isShowingInstructionsAtStart && !isShowingGameExplanation; }

// ---- The GUI pass -----------------------------------------------------------------------

void Game::OnGUI() {
    // Any control holding a press counts as a click the GUI took, not only this class's buttons:
    // the tap of that press is raised in the next frame's updates, before that frame's GUI pass
    // sees the release. The repaint comes after every input event of the frame, so by now each
    // component has had its chance to claim the press.
    if (GUI::CurrentEvent().type == GuiEventType::Repaint && GUI::IsAnyControlHot()) SetWasClickOnGUI(true);
    Assets* assets = Assets::Instance();
    ScreenGUI::SetSkin();
    // In front of the timer, so that a popup's shade covers it.
    GUI::SetDepth(-1);
    TimerDisplay* timer = timerDisplay.get();
    if (timer) timer->FreezeTimer();
    if (ScreenGUI::IsBlocked(loadingLevelProgress)) return;
    if (isShowingInstructionsAtStart) {
        DrawInstructionsAtStart();
        return;
    }
    if (isShowingGameExplanation) {
        DrawGameExplanation();
        return;
    }
    if (timer) timer->UnfreezeTimer();

    if (!isRoundWon) DrawInstructions();
    else if (!AUTO_SWITCH_TO_NEXT_SCENE_ON_VICTORY()) DrawNextButton();

    if (GUIUtils::DrawButton(rectExit, "", CustomStyle::BTN_CLOSE)) {
        SetWasClickOnGUI(true);
        AudioUtils::PlaySound(Audio(), assets ? assets->audioButtonPress : nullptr);
        OnClosePressed();
    }
    if (!gameExplanation.empty() && GUIUtils::DrawButton(rectBtnQ, "", CustomStyle::BTN_Q)) {
        SetWasClickOnGUI(true);
        AudioUtils::PlaySound(Audio(), assets ? assets->audioButtonPress : nullptr);
        isShowingGameExplanation = true;
    }
    DrawCustomGameGUI();
    // Over the pieces and the controls, as a hand would be.
    if (assets) showingHand.Draw(GameCamera(), assets->texShowingHand, assets->texShowingHandShadow);
}

void Game::DrawInstructionsAtStart() { Popup::Draw(LanguageUtils::Get(instructions), Audio(), onInstructionsClosed); }

void Game::DrawGameExplanation() {
    if (!gameExplanation.empty()) Popup::Draw(gameExplanation, Audio(), onExplanationClosed);
}

void Game::DrawInstructions() {
    if (instructions.empty()) return;
    Assets* assets = Assets::Instance();
    // Nine-sliced, so that the bubble's rounded end and tail keep their shape on wide screens
    // instead of stretching past the start of the text.
    GUI::DrawTexture(rectInstructionsBg, assets ? assets->texSpeechBg : nullptr, NineSlice{40, 40, 40, 40});
    // No speaker where the language has no voice: a button that says nothing would only puzzle.
    const bool speaker = CanSayInstructions();
    GUIUtils::DrawLabel(speaker ? rectInstructionsBesideSpeaker : rectInstructions, LanguageUtils::Get(instructions));
    if (speaker) DrawSpeakerButton();
}

void Game::DrawSpeakerButton() {
    Assets* assets = Assets::Instance();
    Rect r = rectBtnSpeaker;
    if (VoicePlayer::IsSpeakingOn(Audio())) {
        // A gentle beat, twice a second, for as long as the voice speaks.
        Wake::Animating();
        const float grow = 0.08f * (0.5f + 0.5f * std::sin(Time::time() * 4.0f * 3.14159265f));
        r = {r.x - r.width * grow * 0.5f, r.y - r.height * grow * 0.5f, r.width * (1 + grow), r.height * (1 + grow)};
    }
    GUI::DrawTexture(r, assets ? assets->texSpeaker : nullptr);
    if (GUIUtils::DrawInvisibleButton(rectBtnSpeaker)) {
        SetWasClickOnGUI(true);
        SayInstructions();
    }
}

void Game::DrawNextButton() {
    if (GUIUtils::DrawButton(rectBtnNext, nullptr, CustomStyle::BTN_NEXT)) {
        SetWasClickOnGUI(true);
        LoadNextScene();
    }
}

// ---- Frame updates ----------------------------------------------------------------------

void Game::Update() {
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back)) {
        // A second press while the scene is already going would restart its load.
        if (!loadingLevelProgress) LoadPrevScene();
        return;
    }
    if (instructions != spokenInstructions) SayInstructions();
    GuideTheChild();
    if (GameVersion::WITH_CHEATS && !isRoundWon && Input::GetKeyDown(Key::W)) {
        isWinFromWinKey = true;
        OnRoundWon();
    }
}

void Game::LateUpdate() { SetWasClickOnGUI(false); }

// ---- The showing hand ---------------------------------------------------------------------

void Game::BeginRound() {
    isRoundInPlay = true;
    ScreenTime::SetRoundInPlay(true);
    StartNewRound();
    showingHand.Stop();
    int minigame = 0, difficulty = 0;
    const std::string& scene = SceneManager::ActiveSceneName();
    moveGuide.BeginRound(Progress::ParseSceneName(scene, minigame, difficulty) ? std::to_string(minigame) : scene, Time::time());
}

void Game::GuideTheChild() {
    bool touched = Input::GetMouseButtonDown(0);
    for (int i = 0; i < Input::TouchCount(); ++i) touched |= Input::GetTouch(i).phase == TouchPhase::Began;
    // A child who plays by keys or a switch moves the focus: that is a touch too.
    for (Key key : {Key::Space, Key::Enter, Key::Left, Key::Right, Key::Up, Key::Down, Key::Tab, Key::BackTab})
        touched |= Input::GetKeyDown(key);
    if (touched || !IsInteractable()) showingHand.StepAside();
    const ShownMove move = MoveToShow();
    // The first showing is of the task itself; a control (the tick, the done-looking button)
    // is shown only to a child who waits.
    const float now = Time::time();
    const MoveGuide::Due due = moveGuide.Advance(now, touched, IsInteractable(), move.IsOnPieces(), move.kind != ShownMove::Kind::None);
    if (due != MoveGuide::Due::Nothing && !showingHand.IsPlaying()) {
        if (due == MoveGuide::Due::Reminder) SayInstructions();
        showingHand.Play(move);
        moveGuide.Showed(due, now);
    }
    // A still screen sleeps: it wakes when the next showing falls due.
    if (const float at = moveGuide.DueAt(); at > now && std::isfinite(at)) Wake::At(at);
    showingHand.Update(Time::deltaTime(), GameCamera());
}

// ---- Rounds, victory and scene changes ----------------------------------------------------

void Game::CheckVictory() {
    if (AreVictoryConditionsMet()) OnRoundWon();
}

void Game::OnNewRoundStarted() {
    if (OnNewRoundStartedEvent.HandlerCount() > 0) OnNewRoundStartedEvent.Raise();
}

void Game::OnRoundWon() {
    isRoundWon = true;
    const bool fromWinKey = isWinFromWinKey;
    isWinFromWinKey = false;
    lastWinWasPersonalBest = !fromWinKey && RecordWonRound();
    Assets* assets = Assets::Instance();
    const bool fanfare = lastWinWasPersonalBest && assets && assets->audioPersonalBest;
    AudioUtils::PlaySound(Audio(), assets ? (fanfare ? assets->audioPersonalBest : assets->audioVictory) : nullptr);
    if (assets)
        if (LocalizedRandomVoiceover* voice = assets->voiceVictory.get()) voice->Say(Audio());
    if (lastWinWasPersonalBest) PlayPersonalBestEffect();
    else PlayGameWonParticleEffect();
    if (AUTO_SWITCH_TO_NEXT_SCENE_ON_VICTORY()) StartRoutine(LoadNextSceneAfterDelay());
}

void Game::PlayGameWonParticleEffect() {
    Assets* assets = Assets::Instance();
    // An empty list has no index to draw, so it ends here; a null entry that is drawn simply gives
    // no effect.
    if (!assets || assets->templatesGameWonParticleEffects.empty()) return;
    const auto& effects = assets->templatesGameWonParticleEffects;
    const int index = Random::Range(0, static_cast<int>(effects.size()));
    if (SceneObject* effect = effects[static_cast<size_t>(index)].get())
        Instantiate(effect, GetSceneObject()->Position() + Vec3{0, 0, 1}, Vec3{});
}

void Game::PlayPersonalBestEffect() {
    Assets* assets = Assets::Instance();
    SceneObject* effect = assets ? assets->templatePersonalBestEffect.get() : nullptr;
    // Without its own effect a best time still gets the ordinary celebration.
    if (!effect) {
        PlayGameWonParticleEffect();
        return;
    }
    Instantiate(effect, GetSceneObject()->Position() + Vec3{0, 0, 1}, Vec3{});
}

bool Game::RecordWonRound() {
    int minigame = 0, difficulty = 0;
    if (!Progress::ParseSceneName(SceneManager::ActiveSceneName(), minigame, difficulty)) return false;
    // Only a time the child saw counts as a round time.
    const TimerDisplay* timer = timerDisplay.get();
    const float seconds = timer && timer->IsShown() ? timer->ElapsedSeconds() : -1;
    const Progress::WinResult won = Progress::RecordWin(minigame, difficulty, seconds);
    if (won.recorded) LevelNudge::NoteWin(difficulty, won.starsBefore, won.starsAfter, Progress::MAX_STARS);
    return won.newBest;
}

// The exit button, Escape and the move to the next scene all load through here, so the stored
// operation is the one sign of a load that OnGUI and Update need to look at.
void Game::LoadScene(const std::string& scene) { loadingLevelProgress = SceneManager::LoadSceneAsync(scene); }

void Game::OnDestroy() {
    if (isRoundInPlay) ScreenTime::SetRoundInPlay(false);
}

void Game::LoadNextScene() {
    // The round in play is over: when the child's time for today is up, the rest screen comes
    // in place of the next round.
    if (ScreenTime::IsTimeUp(ScreenTime::CurrentChild())) {
        isRoundInPlay = false;
        ScreenTime::SetRoundInPlay(false);
        LoadScene(REST_SCENE);
        return;
    }
    if (auto next = ScenesNavigation::GetNextSceneForScene(SceneManager::ActiveSceneName())) {
        LoadScene(*next);
        return;
    }
    isRoundWon = false;
    BeginRound();
    Assets* assets = Assets::Instance();
    AudioUtils::PlaySound(Audio(), assets ? assets->audioNewRound : nullptr);
}

void Game::LoadPrevScene() {
    const std::string& current = SceneManager::ActiveSceneName();
    // Outside the story chapters there is no previous scene: Escape leaves the way the exit
    // button does, as a child (or a parent) expects of it.
    if (auto prev = ScenesNavigation::GetPrevSceneForScene(current)) LoadScene(*prev);
    else OnClosePressed();
}

void Game::OnClosePressed() {
    const std::string& scene = SceneManager::ActiveSceneName();
    // A round begun and not won is a round left; the instructions alone are no round yet.
    int minigame = 0, difficulty = 0;
    if (isRoundInPlay && !isRoundWon && Progress::ParseSceneName(scene, minigame, difficulty)) LevelNudge::NoteLostOrLeft(difficulty);
    isRoundInPlay = false;
    ScreenTime::SetRoundInPlay(false);
    LoadScene(ScenesNavigation::GetExitSceneForScene(scene));
}

// ---- Timed routines ---------------------------------------------------------------------

Routine Game::CloseInstructionsDialogAfterDelay() {
    co_await WaitForSeconds(0.1f);
    isShowingInstructionsAtStart = false;
    isClosingInstructions = false;
    BeginRound();
    Assets* assets = Assets::Instance();
    AudioUtils::PlaySound(Audio(), assets ? assets->audioNewRound : nullptr);
}

Routine Game::CloseGameExplanationAfterDelay() {
    co_await WaitForSeconds(0.1f);
    // No round starts here: the interrupted one goes on, and the next ordinary GUI pass releases
    // the timer.
    isShowingGameExplanation = false;
    isClosingExplanation = false;
}

Routine Game::LoadNextSceneAfterDelay() {
    co_await WaitForSeconds(2);
    LoadNextScene();
}

// The state is looked at only when a wait ends. For 3 seconds, with a popup up from 2.5 to 4.2, it
// is tested at about 3, 4 and 5 and the wait ends at 5; a popup that opens and closes within the
// first 3 seconds adds nothing.
Routine Game::WaitForSecondsAndPauseIfNonInteractable(float seconds) {
    co_await WaitForSeconds(seconds);
    while (!IsInteractable()) co_await WaitForSeconds(1);
}
