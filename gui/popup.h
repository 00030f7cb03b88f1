// The modal message box (a shaded screen, the dialog background, a centred message and one OK
// button that calls back), the loading label every screen shows while the next scene loads, and
// a conversation-line variant. It also owns the dialog layout that the other dialogs reuse, so
// that all of them share one frame. Everything is drawn in the caller's GUI pass: a caller keeps
// a popup up by drawing it in each pass and closes it from the callback.
#pragma once

#include <string_view>

#include "engine/core/function.h"
#include "engine/core/math.h"

namespace bs {
class AudioSource;
class SceneLoad;
struct Texture;
}  // namespace bs
struct ConversationLine;

class Popup {
public:
    using OnButtonClick = std::function<void()>;

    // Message popup with an OK button; `audio` plays the click.
    static void Draw(std::string_view sMessage, bs::AudioSource* audio, const OnButtonClick& onButtonClick);
    // The same with a picture over the left icon area, on top of the message and the button.
    static void Draw(std::string_view sMessage, const bs::Texture* iconLeft, bs::AudioSource* audio,
                     const OnButtonClick& onButtonClick);
    // One line of a conversation. `onPrevClick` and `onSkipClick` may be empty; the skip button
    // never shows on the final line.
    static void DrawConversationLine(const ConversationLine& line, bs::AudioSource* audio, const OnButtonClick& onNextClick,
                                     bool isFinalLine, const OnButtonClick& onPrevClick, const OnButtonClick& onSkipClick);
    // "Loading 45%" for a scene load in progress, but only once the load has run for more than
    // half a second: short loads show nothing at all.
    static void DrawLoadingLevelProgress(const bs::SceneLoad& loadingLevelProgress);
    // The layout is rebuilt for the current screen size on next use.
    static void Reset();
    // The dialog's background alone, over RectBg (the other dialogs draw their own content on it).
    static void DrawDialogBg();
    // What every dialog leaves free around it: a twentieth of the screen's short side.
    static float Margin(float screenWidth, float screenHeight);
    // Pixels per unit of the dialog's pieces: the GUI scale, or on an upright screen the upright
    // reference's (the dialog is the landscape one turned); and how much larger its text is drawn
    // than the skin's sizes.
    static float Unit();
    static float TextGrowth();

    static bs::Rect RectBg();
    static bs::Rect RectFullScreen();
    static bs::Rect RectMessage();
    static bs::Rect RectIconLeft();
    static bs::Rect RectIconRight();
    static bs::Rect RectHeader();
    static bs::Rect RectBtnCenter();
    static bs::Rect RectBtnLeft();
    static bs::Rect RectBtnRight();
    static bs::Rect RectLoading();

    // Forgets the layout and the last load seen (tests start from scratch).
    static void ResetForTests();

private:
    static void Initialize();
    static void CheckInitialized();
    static void DrawBackground();

};
