// A short illustrated conversation between story chapters, one line at a time: an illustration
// behind, a speaker portrait on the left or the right, the line's text in a speech box and its
// voice clip. The player pages forward and back with the on-screen buttons or Escape, may skip to
// the end and may leave. Cutscene does all of that except where to go afterwards; the two layout
// variants fix the screen rectangles, and a concrete cutscene supplies the three scene switches.
#pragma once

#include <vector>

#include "engine/core/scene_load.h"
#include "framework/checked_behaviour.h"
#include "gui/conversation_line.h"

namespace bs {
class AudioSource;
}

class Cutscene : public CheckedBehaviour {
    BS_COMPONENT(Cutscene, CheckedBehaviour)
public:
    // Build-wide: the Next button takes the OK look on the last line (off); Skip is offered
    // (off); the exit (close) button is offered (on). The values are the run's: a setter
    // (tests) lasts until the run ends.
    static bool SHOW_OK_IN_LAST_FRAME();
    static bool IS_SKIP_ALLOWED();
    static bool IS_EXIT_ALLOWED();
    static void SetShowOkInLastFrame(bool on);
    static void SetSkipAllowed(bool on);
    static void SetExitAllowed(bool on);

    std::vector<ConversationLine> conversation;
    int nCurLine = 0;

    bs::Rect rectIllustration, rectExit, rectNext, rectPrev, rectSkip, rectPortraitLeft, rectPortraitRight,
        rectSpeechLeft, rectSpeechRight, rectSpeech, rectSpeechBg;
    // Set by a concrete cutscene while it loads the next scene: only the loading label shows then.
    bs::SceneLoad loadingLevelProgress;

    virtual void SetupLayout() = 0;
    virtual void SwitchToNextScene() = 0;
    virtual void SwitchToPrevScene() = 0;
    virtual void ExitCutscene() = 0;

    // Starts the current line's voice clip, cutting the one before (a line without one lets a
    // playing clip run on).
    void OnFrameStarted();
    void SwithToNextFrame();
    void SwitchToPrevFrame();
    void OnCutsceneEnded();
    bool IsLastLine() const { return nCurLine == static_cast<int>(conversation.size()) - 1; }
    // The line shown, or nullptr when there is none (an empty conversation).
    const ConversationLine* CurrentLine() const;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    // The line in view stays; only its boxes move.
    void OnViewportChanged() override;

protected:
    // The build-wide switches, through which the GUI pass reads them; a concrete cutscene may
    // decide for itself.
    virtual bool IsSkipAllowed() const { return IS_SKIP_ALLOWED(); }
    virtual bool IsExitAllowed() const { return IS_EXIT_ALLOWED(); }
    virtual bool ShowOkInLastFrame() const { return SHOW_OK_IN_LAST_FRAME(); }
    // The speech box of a line and where its text goes inside it: the shared speech texture,
    // and the text over the whole box. A concrete cutscene may use a bubble whose tail points
    // at the speaker, and keep the text off the tail.
    virtual const bs::Texture* SpeechBgTexture(bool onRight) const;
    virtual bs::Rect SpeechTextRect(const bs::Rect& box, bool onRight) const;
    // Reference units by which the speech boxes grow upwards on a screen narrower than the
    // reference, where a line of the story takes three or four lines of text; 0 elsewhere.
    static float NarrowSpeechExtra();

    bs::AudioSource* Audio() const;
    // The Skip button's place, shared by both layouts.
    static bs::Rect SkipRect();

private:
    // The exit button and the concrete cutscene's boxes for the current screen size.
    void LayOut();
    void DrawConversation();
    void PlayClick();
};

// Landscape: the speech box along the bottom edge, the buttons in the bottom corners.
class CutsceneHorizontal : public Cutscene {
    BS_COMPONENT(CutsceneHorizontal, Cutscene)
public:
    void SetupLayout() override;
    ~CutsceneHorizontal() override = 0;
};

// Portrait: a taller speech box above the portraits; narration lines have no speech box.
class CutsceneVertical : public Cutscene {
    BS_COMPONENT(CutsceneVertical, Cutscene)
public:
    void SetupLayout() override;
    ~CutsceneVertical() override = 0;
};
