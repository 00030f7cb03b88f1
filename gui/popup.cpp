#include "gui/popup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/run_state.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/imgui/gui.h"
#include "engine/platform/platform.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/game_slots.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"
#include "gui/conversation_line.h"

using namespace bs;

namespace {
// What Popup keeps from one call to the next, for the run.
struct PopupState {
    bs::Rect rectDialog, rectHeader, rectMessage, rectBtnLeft, rectBtnCenter, rectBtnRight, rectBtnSkip, rectIconLeft, rectIconRight,
        rectIllustration, rectFullScreen, rectLoading;
    bool isInitialized = false;
    float timestampStartedLoading = 0;
    bs::SceneLoad lastLoadingOperation;
};
PopupState& Kept() { return GameLocal<PopupState>(GameSlot::Popup); }
}  // namespace

namespace {
[[maybe_unused]] const bool joinedRunState = RunState::Join("Popup", &Popup::ResetForTests);
// The dialog frame is measured again for a new screen size at its next use.
[[maybe_unused]] const bool joinedSizeChanged = Screen::JoinSizeChanged("Popup", &Popup::Reset);
}  // namespace

namespace {
// The dialog of the screen's shape: the largest 4:3 box (3:4 on an upright screen) that leaves
// the margin free on every side. 1.333 rather than 4/3, so that the landscape layouts match the
// authored ones to the pixel.
Rect DialogBox(float w, float h) {
    const float margin = Popup::Margin(w, h);
    const float roomW = std::max(w - 2 * margin, 1.0f), roomH = std::max(h - 2 * margin, 1.0f);
    float dw, dh;
    if (h > w) {
        dw = roomW;
        dh = dw * 1.333f;
        if (dh > roomH) {
            dh = roomH;
            dw = dh / 1.333f;
        }
    } else {
        dh = roomH;
        dw = dh * 1.333f;
        if (dw > roomW) {
            dw = roomW;
            dh = dw / 1.333f;
        }
    }
    return {w * 0.5f - dw * 0.5f, h * 0.5f - dh * 0.5f, dw, dh};
}
}  // namespace

float Popup::Unit() { return GUIScale::UprightScale(); }

float Popup::TextGrowth() { return GUIScale::TextGrowth(); }

float Popup::Margin(float screenWidth, float screenHeight) {
    return std::ceil(std::min(screenWidth, screenHeight) / 20.0f);
}

void Popup::Initialize() {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // Whole pixels before the subtraction, so that odd sizes put the centred pieces on a pixel.
    const float halfW = static_cast<float>(Screen::Width() / 2);
    const float halfH = static_cast<float>(Screen::Height() / 2);
    // An upright dialog is the landscape one turned: its pieces are measured in the units of the
    // upright reference, so that its buttons and text are as large on it as on a landscape one.
    const float s = Unit();

    // Never wider or taller than the screen: a child reads the whole message before the tick.
    Kept().rectDialog = DialogBox(w, h);
    const float left = Kept().rectDialog.x, top = Kept().rectDialog.y;
    const float right = Kept().rectDialog.x + Kept().rectDialog.width, bottom = Kept().rectDialog.y + Kept().rectDialog.height;
    // An upright dialog is narrow: the message takes more of its width, clear of the leaves,
    // which sit in the corners only.
    const float messageSide = h > w ? 30 : 50;

    Kept().rectHeader = {left + 35 * s, top + 35 * s, Kept().rectDialog.width - 70 * s, 64 * s};
    // It ends above the OK button, so a long message shrinks rather than run under the tick.
    Kept().rectMessage = {left + messageSide * s, top + 36 * s, Kept().rectDialog.width - 2 * messageSide * s, Kept().rectDialog.height - 120 * s};
    Kept().rectIconLeft = {left + 15 * s, top + 15 * s, 128 * s, 128 * s};
    Kept().rectIconRight = {right - 143 * s, top + 15 * s, 128 * s, 128 * s};
    Kept().rectIllustration = {halfW - 64 * s, bottom - 153 * s, 128 * s, 128 * s};
    Kept().rectBtnLeft = {left + 15 * s, bottom - 63 * s, 48 * s, 48 * s};
    // Placed from the screen's half, not the dialog's: the same on every shape.
    Kept().rectBtnCenter = {halfW - 32 * s, bottom - 79 * s, 64 * s, 64 * s};
    Kept().rectBtnRight = {right - 63 * s, bottom - 63 * s, 48 * s, 48 * s};
    // In its picture's 2:1 shape, tall enough for a child's finger, above the next button.
    Kept().rectBtnSkip = {right - 111 * s, bottom - 115 * s, 96 * s, 48 * s};
    Kept().rectFullScreen = {0, 0, w, h};
    Kept().rectLoading = {halfW - 128 * s, halfH - 20 * s, 256 * s, 40 * s};
}

void Popup::CheckInitialized() {
    if (Kept().isInitialized) return;
    Initialize();
    Kept().isInitialized = true;
}

void Popup::Reset() { Kept().isInitialized = false; }

void Popup::ResetForTests() {
    Kept().isInitialized = false;
    Kept().timestampStartedLoading = 0;
    Kept().lastLoadingOperation.reset();
}

void Popup::DrawBackground() {
    CheckInitialized();
    Assets* assets = Assets::Instance();
    GUI::DrawTexture(Kept().rectFullScreen, assets ? assets->texShadeEven50 : nullptr);
    DrawDialogBg();
}

void Popup::DrawDialogBg() {
    CheckInitialized();
    Assets* assets = Assets::Instance();
    // Nine-sliced: on an upright dialog the rounded corners and their leaves keep their shape
    // instead of being squeezed (on a 4:3 one it is the picture stretched, as before).
    GUI::DrawTexture(Kept().rectDialog, assets ? assets->texBgDialog : nullptr, NineSlice{60, 60, 60, 60});
}

namespace {
AudioClip* ButtonPressClip() {
    Assets* assets = Assets::Instance();
    return assets ? assets->audioButtonPress : nullptr;
}

// A button of the dialog; on its click the click sound plays before the callback runs.
bool DialogButton(const Rect& rect, CustomStyle style, AudioSource* audio, const Popup::OnButtonClick& onClick) {
    // The nullptr overload draws no caption. The callback must hold a function, so callers with an
    // optional one test it before coming here.
    if (!GUIUtils::DrawButton(rect, nullptr, style)) return false;
    AudioUtils::PlaySound(audio, ButtonPressClip());
    onClick();
    return true;
}
}  // namespace

void Popup::Draw(std::string_view sMessage, AudioSource* audio, const OnButtonClick& onButtonClick) {
    DrawBackground();
    GUIUtils::DrawLabelCentered(Kept().rectMessage, sMessage, TextGrowth());
    DialogButton(Kept().rectBtnCenter, CustomStyle::BTN_OK, audio, onButtonClick);
}

void Popup::Draw(std::string_view sMessage, const Texture* iconLeft, AudioSource* audio, const OnButtonClick& onButtonClick) {
    Draw(sMessage, audio, onButtonClick);
    GUI::DrawTexture(Kept().rectIconLeft, iconLeft);
}

void Popup::DrawConversationLine(const ConversationLine& line, AudioSource* audio, const OnButtonClick& onNextClick,
                                 bool isFinalLine, const OnButtonClick& onPrevClick, const OnButtonClick& onSkipClick) {
    DrawBackground();
    GUIUtils::DrawLabel(Kept().rectMessage, LanguageUtils::Get(line.message), TextGrowth());
    if (line.speakingPortrait) GUI::DrawTexture(line.showOnRight ? Kept().rectIconRight : Kept().rectIconLeft, line.speakingPortrait);
    if (line.illustration) GUI::DrawTexture(Kept().rectIllustration, line.illustration);
    DialogButton(Kept().rectBtnRight, isFinalLine ? CustomStyle::BTN_OK : CustomStyle::BTN_NEXT, audio, onNextClick);
    if (onPrevClick) DialogButton(Kept().rectBtnLeft, CustomStyle::BTN_PREV, audio, onPrevClick);
    if (onSkipClick && !isFinalLine) DialogButton(Kept().rectBtnSkip, CustomStyle::BTN_SKIP, audio, onSkipClick);
}

void Popup::DrawLoadingLevelProgress(const SceneLoad& loadingLevelProgress) {
    if (!Kept().lastLoadingOperation || Kept().lastLoadingOperation != loadingLevelProgress) Kept().timestampStartedLoading = Time::time();
    Kept().lastLoadingOperation = loadingLevelProgress;
    if (Time::time() - Kept().timestampStartedLoading <= 0.5f) return;
    CheckInitialized();
    const float progress = loadingLevelProgress ? loadingLevelProgress->progress : 0.0f;
    std::string text = LanguageUtils::Get("STR_LOADING");
    text += ' ';
    text += std::to_string(static_cast<int>(progress * 100));
    text += '%';
    GUIUtils::DrawLabelCentered(Kept().rectLoading, text, TextGrowth());
}

#define BS_POPUP_RECT(Name, field) \
    Rect Popup::Name() {           \
        CheckInitialized();        \
        return field;              \
    }
BS_POPUP_RECT(RectBg, Kept().rectDialog)
BS_POPUP_RECT(RectFullScreen, Kept().rectFullScreen)
BS_POPUP_RECT(RectMessage, Kept().rectMessage)
BS_POPUP_RECT(RectIconLeft, Kept().rectIconLeft)
BS_POPUP_RECT(RectIconRight, Kept().rectIconRight)
BS_POPUP_RECT(RectHeader, Kept().rectHeader)
BS_POPUP_RECT(RectBtnCenter, Kept().rectBtnCenter)
BS_POPUP_RECT(RectBtnLeft, Kept().rectBtnLeft)
BS_POPUP_RECT(RectBtnRight, Kept().rectBtnRight)
BS_POPUP_RECT(RectLoading, Kept().rectLoading)
#undef BS_POPUP_RECT
