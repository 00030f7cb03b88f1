/*
 * Runs a horizontally scrolled row of buttons around one offset in pixels, zero for the first
 * button and more negative further along. Start lays out the row, then restores the stored focus.
 * Touch events move the offset and pick the nearest button, Update eases the offset to that button
 * once the finger is up, and OnGUI draws the row from it and handles the close button and the
 * dots. Sizes must be laid out before focus is set, since the offset is a multiple of the button
 * pitch.
 */
#include "menus/flow_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/imgui/gui.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/screen_gui.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "input/touch_screen.h"
#include "menus/list_motion.h"

using namespace bs;

BS_REGISTER_COMPONENT(FlowMenu);
void FlowMenu::DescribeFields(TypeBuilder<FlowMenu>& t) {
    t.Field("buttonWidth", &FlowMenu::buttonWidth);
    t.Field("buttonHeight", &FlowMenu::buttonHeight);
    t.Field("spaceBtwButtons", &FlowMenu::spaceBtwButtons);
    t.Field("reservedOnTop", &FlowMenu::reservedOnTop).Markers(CanBeZero);
    t.Field("touchScreen", &FlowMenu::touchScreen).Hidden().NonSerialized();
    t.Requires<TouchScreen, AudioSource>();
}

void FlowMenu::Start() {
    LayOut();
    InitCheckedBehaviour();
    sceneName = SceneManager::ActiveSceneName();
    // The scene name must be set by now, as it is part of the key. A stored 5 with three buttons
    // becomes 2; the inner max keeps the range valid when there are no buttons.
    FocusOnButton(std::clamp(Prefs::GetInt(PrefsKey(), 0), 0, std::max(nButtons - 1, 0)));
    setUp_ = true;
}

void FlowMenu::OnViewportChanged() {
    if (!setUp_) return;  // the start lays out at the new size
    LayOut();
    // The offset is in pixels of the old pitch, so it is set anew from the button index; a running
    // ease or a half-finished drag ends here.
    FocusOnButton(std::clamp(nButtonInFocus, 0, std::max(nButtons - 1, 0)));
}

void FlowMenu::LayOut() {
    const float s = GUIScale::Scale();
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    rectExitBtn = GUIUtils::MakeRect(0, 0, 48, 48);
    fButtonWidth = buttonWidth * s;
    fButtonHeight = buttonHeight * s;
    fSpaceBtwButtons = spaceBtwButtons * s;
    fDotSize = 24 * s;
    nButtons = GetNumButtons();
    rectButtonInFocus = {(W - fButtonWidth) * 0.5f, (reservedOnTop + H) * 0.5f - fButtonHeight * 0.5f, fButtonWidth, fButtonHeight};
    // No gap follows the last button: at scale 1, three buttons of 230 with gaps of 8 take 3 * 238
    // - 8 = 706.
    fTotalListWidth = (fButtonWidth + fSpaceBtwButtons) * static_cast<float>(GetNumButtons()) - fSpaceBtwButtons;
}

void FlowMenu::OnEnable() {
    TouchScreen* ts = touchScreen.get() ? touchScreen.get() : GetComponent<TouchScreen>();
    if (!ts) return;
    TouchSubscription::Handlers h;
    h.drag = [this](Vec3 d, Vec3 p) { OnDrag(d, p); };
    h.touchDown = [this](Vec3) {
        bIsTouchingScreen = true;
        // Cleared on the next press, not on release, so a button handling the release can still
        // tell that the press was a swipe.
        draggedThisPress_ = false;
        ease.active = false;
    };
    h.touchUp = [this](Vec3) { bIsTouchingScreen = false; };
    h.canceledTap = [this] { bIsTouchingScreen = false; };
    touchEvents.Subscribe(ts, std::move(h));
}

void FlowMenu::OnDisable() {
    touchEvents.Unsubscribe();
    // Before the start has run, the scene name is empty and the focus is still 0, so saving would
    // write a meaningless entry.
    if (setUp_) Prefs::SetInt(PrefsKey(), nButtonInFocus);
}

void FlowMenu::FocusOnButton(int nButton) {
    nButtonInFocus = nButton;
    // With all three offsets equal, Update finds no distance to ease over and the row jumps at
    // once.
    fListOffset = fListOptimalOffset = listOffsetDrawn_ = -static_cast<float>(nButton) * ButtonPitch();
    ease.active = false;
}

void FlowMenu::OnDrag(Vec3 vDistance, Vec3) {
    draggedThisPress_ = true;
    fListOffset = std::min(fListOffset + vDistance.x, 0.0f);
    // The lower limit puts the last button in the middle: 230 - 706 = -476, two pitches of 238.
    fListOffset = std::max(fListOffset, fButtonWidth - fTotalListWidth);
    const float pitch = ButtonPitch();
    // Nearest button: an offset of -300 gives 300 / 238 = 1.26, so button 1, with its resting
    // offset at -238.
    const int p = pitch > 0 ? static_cast<int>(std::nearbyint(-fListOffset / pitch)) : 0;
    nButtonInFocus = std::max(std::min(p, nButtons - 1), 0);
    fListOptimalOffset = -static_cast<float>(nButtonInFocus) * pitch;
}

void FlowMenu::StartEasing() { ListMotion::StartEasing(ease, fListOffset, fListOptimalOffset); }

bool FlowMenu::IsSwipeGesture() const {
    const TouchScreen* ts = touchScreen.get();
    return draggedThisPress_ || (ts && ts->bIsDragging);
}

void FlowMenu::Update() {
    if (EASE_TO_BUTTON_IN_FOCUS && !bIsTouchingScreen && !ease.active && fListOffset != fListOptimalOffset) StartEasing();
    ListMotion::Step(fListOffset, fListOptimalOffset, ease, bIsTouchingScreen, IS_MAGNETIC, fListMagnetSpeed, EASE_SECONDS);
    if (ListMotion::BackKeyDown()) OnClosePressed();
}

Rect FlowMenu::RectDot(int nButton) const {
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    return {(W - fDotSize * static_cast<float>(nButtons)) * 0.5f + fDotSize * static_cast<float>(nButton),
            H - 32 * GUIScale::Scale(), fDotSize, fDotSize};
}

void FlowMenu::OnGUI() {
    Assets* assets = Assets::Instance();
    if (!ScreenGUI::Begin(loadingLevelProgress)) return;
    if (!setUp_) return;
    if (GUIUtils::DrawButton(rectExitBtn, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick();
        OnClosePressed();
        return;
    }
    const bool repaint = GUI::CurrentEvent().type == GuiEventType::Repaint;
    // Input events use the offset of the last repaint, so a tap is tested against the buttons
    // where they were last seen, even if Update has moved the row since.
    const float offset = repaint ? fListOffset : listOffsetDrawn_;
    if (repaint) listOffsetDrawn_ = fListOffset;
    const int first = std::max(nButtonInFocus - 1, 0);
    const int last = std::min(nButtonInFocus + 1, nButtons - 1);
    for (int n = first; n <= last; ++n)
        DrawButton(n, {rectButtonInFocus.x + offset + ButtonPitch() * static_cast<float>(n), rectButtonInFocus.y, fButtonWidth, fButtonHeight});
    if (nButtons > 1) {
        for (int i = 0; i < nButtons; ++i) {
            Rect cell = RectDot(i);
            // Dots out of focus shrink to three quarters about their centre, 24 to 18 with 3 on
            // each side, and their touch area shrinks too.
            if (i != nButtonInFocus) cell = {cell.x + fDotSize * 0.125f, cell.y + fDotSize * 0.125f, fDotSize * 0.75f, fDotSize * 0.75f};
            GUI::DrawTexture(cell, assets ? (i == nButtonInFocus ? assets->texDotCurrent : assets->texDotOther) : nullptr);
            if (GUIUtils::DrawInvisibleButton(cell)) {
                PlayClick();
                nButtonInFocus = i;
                fListOptimalOffset = -static_cast<float>(i) * ButtonPitch();
                if (EASE_TO_BUTTON_IN_FOCUS) StartEasing();
                else FocusOnButton(i);
            }
        }
    }
    DrawCustomGUI();
}

void FlowMenu::OnClosePressed() { StartLoading("StartScreen"); }

void FlowMenu::StartLoading(const std::string& name) {
    // Only the first request counts, so a second tap or Escape during loading can't start another
    // scene.
    if (!loadingLevelProgress) loadingLevelProgress = SceneManager::LoadSceneAsync(name);
}

void FlowMenu::PlayClick() {
    Assets* assets = Assets::Instance();
    AudioUtils::PlaySound(GetComponent<AudioSource>(), assets ? assets->audioButtonPress : nullptr, 1);
}
