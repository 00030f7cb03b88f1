#include "menus/paged_flow_menu.h"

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

BS_REGISTER_COMPONENT(PagedFlowMenu);
void PagedFlowMenu::DescribeFields(TypeBuilder<PagedFlowMenu>& t) {
    t.Field("buttonRowsPerPage", &PagedFlowMenu::buttonRowsPerPage);
    t.Field("buttonColumnsPerPage", &PagedFlowMenu::buttonColumnsPerPage);
    t.Field("baseDisplayAreaWidth", &PagedFlowMenu::baseDisplayAreaWidth);
    t.Field("baseDisplayAreaHeight", &PagedFlowMenu::baseDisplayAreaHeight);
    t.Field("spaceBtwColumns", &PagedFlowMenu::spaceBtwColumns);
    t.Field("spaceBtwRows", &PagedFlowMenu::spaceBtwRows);
    t.Field("spaceBtwPages", &PagedFlowMenu::spaceBtwPages);
    t.Field("reservedOnTop", &PagedFlowMenu::reservedOnTop).Markers(CanBeZero);
    t.Field("centerPageIfNotFull", &PagedFlowMenu::centerPageIfNotFull);
    t.Field("touchScreen", &PagedFlowMenu::touchScreen).Hidden().NonSerialized();
    t.Requires<AudioSource, TouchScreen>();
}

namespace {
// Rounds to the nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2).
int RoundHalfToEven(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

void PagedFlowMenu::Start() {
    InitCheckedBehaviour();  // links touchScreen again
    sceneName = SceneManager::ActiveSceneName();
    LayOut();
    // A stored page beyond the pages (the list got shorter, or the file was edited) would show an
    // empty row until the first swipe: the nearest page stands in.
    FocusOnPage(std::clamp(FirstPage(std::clamp(Prefs::GetInt(PrefsKey(), 0), 0, std::max(nPages - 1, 0))), 0, std::max(nPages - 1, 0)));
    setUp_ = true;
}

void PagedFlowMenu::OnViewportChanged() {
    if (!setUp_) return;  // the start lays out at the new size
    LayOut();
    // The same page stays in front, at the new page width; a swipe under way ends there.
    FocusOnPage(std::clamp(nPageInFocus, 0, std::max(nPages - 1, 0)));
}

void PagedFlowMenu::LayOut() {
    const float s = GUIScale::Scale();
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    nButtons = GetNumButtons();
    ChooseGrid(s > 0 ? W / s : 0, s > 0 ? H / s : 0);
    rectExitBtn = GUIUtils::MakeRect(4, 4, 48, 48);
    buttonsPerPage = buttonRowsPerPage * buttonColumnsPerPage;
    const int columns = std::max(1, buttonColumnsPerPage);
    const int rows = std::max(1, buttonRowsPerPage);
    nPages = buttonsPerPage > 0 && nButtons > 0 ? (nButtons + buttonsPerPage - 1) / buttonsPerPage : 0;
    fButtonWidth = baseDisplayAreaWidth * s / static_cast<float>(columns);
    fButtonHeight = baseDisplayAreaHeight * s / static_cast<float>(rows);
    fSpaceBetweenColumns = spaceBtwColumns * s;
    fSpaceBetweenRows = spaceBtwRows * s;
    fSpaceBetweenPages = spaceBtwPages * s;
    fDotSize = DOT_HIT_SIZE * s;
    if (nPages > 1) {
        // The arrows stand beside the page, never over its buttons: a page too wide for that
        // gets narrower buttons.
        const float room = W - 2 * (ARROW_SIZE + 2 * ARROW_MARGIN) * s - fSpaceBetweenColumns * static_cast<float>(columns - 1);
        fButtonWidth = std::max(std::min(fButtonWidth, room / static_cast<float>(columns)), 1.0f);
    }
    pageWidth_ = fButtonWidth * static_cast<float>(columns) + fSpaceBetweenColumns * static_cast<float>(columns - 1);
    pageHeight_ = fButtonHeight * static_cast<float>(rows) + fSpaceBetweenRows * static_cast<float>(rows - 1);
    rectPageInFocus = {(W - pageWidth_) * 0.5f, (reservedOnTop + H) * 0.5f - pageHeight_ * 0.5f, pageWidth_, pageHeight_};
    // Neighbouring pages stand at least a screen's width apart, so a page at rest never shows
    // the cut-off edge of the next one.
    pagePitch_ = std::max(pageWidth_ + fSpaceBetweenPages, W);
    fTotalListWidth = pagePitch_ * static_cast<float>(std::max(nPages - 1, 0)) + pageWidth_;
    const float arrowTop = rectPageInFocus.y + pageHeight_ * 0.5f - ARROW_SIZE * s * 0.5f;
    rectPrevPage = {ARROW_MARGIN * s, arrowTop, ARROW_SIZE * s, ARROW_SIZE * s};
    rectNextPage = {W - (ARROW_MARGIN + ARROW_SIZE) * s, arrowTop, ARROW_SIZE * s, ARROW_SIZE * s};
}

void PagedFlowMenu::UseUprightGrid(float w, float h, int columns, float buttonHeight) {
    if (!authoredGrid.kept)
        authoredGrid = {true, buttonRowsPerPage, buttonColumnsPerPage, baseDisplayAreaWidth, baseDisplayAreaHeight, centerShortLastRow_};
    if (!GUIScale::IsUpright()) {
        buttonRowsPerPage = authoredGrid.rows;
        buttonColumnsPerPage = authoredGrid.columns;
        baseDisplayAreaWidth = authoredGrid.width;
        baseDisplayAreaHeight = authoredGrid.height;
        centerShortLastRow_ = authoredGrid.centerShortLastRow;
        return;
    }
    const int n = std::max(GetNumButtons(), 1);
    columns = std::clamp(columns, 1, n);
    // Clear of the close button at the top and the dots at the bottom.
    const float room = h - 2 * (ARROW_SIZE + 2 * ARROW_MARGIN) - DOT_HIT_SIZE;
    const int fitRows = std::max(1, static_cast<int>((room + spaceBtwRows) / (buttonHeight + spaceBtwRows)));
    const int neededRows = (n + columns - 1) / columns;
    const int pages = (neededRows + fitRows - 1) / fitRows;
    buttonColumnsPerPage = columns;
    buttonRowsPerPage = std::min(fitRows, (neededRows + pages - 1) / pages);
    baseDisplayAreaHeight = buttonHeight * static_cast<float>(buttonRowsPerPage);
    // Beside the page the arrows, where there are pages to turn; on a screen narrower than the
    // reference without the air beside them, which the captions need more.
    const float air = GUIScale::IsNarrowerThanReference() ? 0 : 4;
    const float side = pages > 1 ? ARROW_SIZE + 2 * ARROW_MARGIN + air : 16;
    // No wider than a caption needs: a lone column of buttons across a whole phone reads as a bar.
    baseDisplayAreaWidth = std::min(w - 2 * side - spaceBtwColumns * static_cast<float>(columns - 1), 260.0f * static_cast<float>(columns));
    centerShortLastRow_ = true;
}

void PagedFlowMenu::OnEnable() {
    TouchScreen* ts = touchScreen.get();
    if (!ts) ts = GetComponent<TouchScreen>();
    if (!ts) return;
    touchEvents.Subscribe(ts, {[this](Vec3 p) { OnTouchDown(p); }, [this](Vec3 p) { OnTouchUp(p); },
                               [this](Vec3 p) { OnTap(p); }, [this](Vec3 d, Vec3 p) { OnDrag(d, p); },
                               [this] { OnCanceledTap(); }});
}

void PagedFlowMenu::OnDisable() {
    touchEvents.Unsubscribe();
    if (setUp_) Prefs::SetInt(PrefsKey(), nPageInFocus);
}

void PagedFlowMenu::FocusOnPage(int nPage) {
    nPageInFocus = nPage;
    fListOffset = fListOptimalOffset = -static_cast<float>(nPage) * PagePitch();
    listOffsetDrawn_ = fListOffset;
    ease.active = false;
}

void PagedFlowMenu::OnTap(Vec3) {}

void PagedFlowMenu::OnTouchDown(Vec3) {
    bIsTouchingScreen = true;
    draggedThisPress_ = false;
    // A finger on a moving row stops it where it is, under the finger.
    ease.active = false;
    offsetAtTouchDown_ = fListOffset;
    pageAtTouchDown_ = nPageInFocus;
}

void PagedFlowMenu::OnTouchUp(Vec3) {
    bIsTouchingScreen = false;
    // The last drag step of the release comes after this; easing starts in the next update.
}

void PagedFlowMenu::OnCanceledTap() {
    bIsTouchingScreen = false;
    if (EASE_TO_PAGE_IN_FOCUS) StartEasing();
}

void PagedFlowMenu::OnDrag(Vec3 vDistance, Vec3) {
    draggedThisPress_ = true;
    fListOffset = std::min(fListOffset + vDistance.x, 0.0f);
    fListOffset = std::max(fListOffset, pageWidth_ - fTotalListWidth);
    const float pitch = PagePitch();
    const int p = pitch > 0 ? RoundHalfToEven(-fListOffset / pitch) : 0;
    nPageInFocus = std::max(std::min(p, nPages - 1), 0);
    fListOptimalOffset = -static_cast<float>(nPageInFocus) * pitch;
}

void PagedFlowMenu::StartEasing() { ListMotion::StartEasing(ease, fListOffset, fListOptimalOffset); }

bool PagedFlowMenu::IsSwipeGesture() const {
    if (draggedThisPress_) return true;
    const TouchScreen* ts = touchScreen.get();
    return ts && ts->bIsDragging;
}

void PagedFlowMenu::Update() {
    if (EASE_TO_PAGE_IN_FOCUS && !bIsTouchingScreen && !ease.active && draggedThisPress_ &&
        fListOffset != fListOptimalOffset) {
        // A short swipe that did not cross half a page still turns it, in the swipe's direction.
        const float moved = fListOffset - offsetAtTouchDown_;
        if (nPageInFocus == pageAtTouchDown_ && std::fabs(moved) > FLICK_FRACTION_OF_PAGE * PagePitch()) {
            const int next = std::clamp(nPageInFocus + (moved < 0 ? 1 : -1), 0, std::max(nPages - 1, 0));
            nPageInFocus = next;
            fListOptimalOffset = -static_cast<float>(next) * PagePitch();
        }
        StartEasing();
    }
    ListMotion::Step(fListOffset, fListOptimalOffset, ease, bIsTouchingScreen, IS_MAGNETIC, fListMagnetSpeed, EASE_SECONDS);
    if (ListMotion::BackKeyDown()) OnClosePressed();
}

void PagedFlowMenu::OnGUI() {
    if (!ScreenGUI::Begin(loadingLevelProgress)) return;
    if (!setUp_) return;
    if (ShouldDrawCloseButton() && GUIUtils::DrawButton(rectExitBtn, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick();
        OnClosePressed();
        return;
    }
    DrawPages();
    if (nPages > 1) {
        DrawArrows();
        DrawDots();
    }
    DrawCustomGUI();
}

void PagedFlowMenu::DrawPages() {
    const bool repaint = GUI::CurrentEvent().type == GuiEventType::Repaint;
    // Input passes test against the row as it was last drawn, so a tap on a moving row lands on
    // what the child saw under the finger.
    const float offset = repaint ? fListOffset : listOffsetDrawn_;
    if (repaint) listOffsetDrawn_ = fListOffset;
    const int first = std::max(nPageInFocus - 1, 0);
    const int last = std::min(nPageInFocus + 1, nPages - 1);
    for (int n = first; n <= last; ++n)
        DrawPage(n, rectPageInFocus.x + offset + PagePitch() * static_cast<float>(n), rectPageInFocus.y);
}

void PagedFlowMenu::DrawPage(int nPage, float fLeft, float fTop) {
    const int first = nPage * buttonsPerPage;
    const int last = std::min(first + buttonsPerPage - 1, nButtons - 1);
    for (int k = 0; first + k <= last; ++k) DrawButton(first + k, ButtonRectOnPage(nPage, k, fLeft, fTop));
}

Rect PagedFlowMenu::ButtonRectOnPage(int nPage, int k, float fLeft, float fTop) const {
    const int first = nPage * buttonsPerPage;
    const int last = std::min(first + buttonsPerPage - 1, nButtons - 1);
    const int count = last - first + 1;
    const int columns = std::max(1, buttonColumnsPerPage);
    if (count == 1 && centerPageIfNotFull) {
        // Half a gap right of and below the exact centre of the page.
        return {fLeft + (fButtonWidth + fSpaceBetweenColumns) * static_cast<float>(buttonColumnsPerPage) * 0.5f - fButtonWidth * 0.5f,
                fTop + (fButtonHeight + fSpaceBetweenRows) * static_cast<float>(buttonRowsPerPage) * 0.5f - fButtonHeight * 0.5f,
                fButtonWidth, fButtonHeight};
    }
    const int row = k / columns, column = k % columns;
    if (centerShortLastRow_ && count < buttonsPerPage && row == (count - 1) / columns) {
        // The short last row stands in the middle, under the full rows.
        const int inRow = count - row * columns;
        fLeft += (fButtonWidth + fSpaceBetweenColumns) * static_cast<float>(columns - inRow) * 0.5f;
    }
    if (count < buttonsPerPage && centerPageIfNotFull) {
        // Only vertical centring: a short last row stays left-aligned.
        const int rowsUsed = (count + columns - 1) / columns;
        if (rowsUsed < buttonRowsPerPage)
            fTop += (fButtonHeight + fSpaceBetweenRows) * static_cast<float>(buttonRowsPerPage - rowsUsed) * 0.5f;
    }
    return {fLeft + (fButtonWidth + fSpaceBetweenColumns) * static_cast<float>(column),
            fTop + (fButtonHeight + fSpaceBetweenRows) * static_cast<float>(row), fButtonWidth, fButtonHeight};
}

Rect PagedFlowMenu::RectOfButton(int nButton) const {
    const int perPage = std::max(buttonsPerPage, 1);
    const int nPage = nButton / perPage;
    return ButtonRectOnPage(nPage, nButton % perPage, rectPageInFocus.x + listOffsetDrawn_ + PagePitch() * static_cast<float>(nPage),
                            rectPageInFocus.y);
}

Rect PagedFlowMenu::RectDot(int nPage) const {
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    const float s = GUIScale::Scale();
    return {(W - fDotSize * static_cast<float>(nPages)) * 0.5f + fDotSize * static_cast<float>(nPage),
            H - (DOT_HIT_SIZE + 2) * s, fDotSize, fDotSize};
}

void PagedFlowMenu::TurnToPage(int nPage) {
    PlayClick();
    if (EASE_TO_PAGE_IN_FOCUS) {
        nPageInFocus = nPage;
        fListOptimalOffset = -static_cast<float>(nPage) * PagePitch();
        StartEasing();
    } else {
        FocusOnPage(nPage);
    }
}

void PagedFlowMenu::DrawArrows() {
    // Only where there is a page that way; the end of a swipe on an arrow is no press.
    if (nPageInFocus > 0 && GUIUtils::DrawButton(rectPrevPage, nullptr, CustomStyle::BTN_PREV) && !IsSwipeGesture())
        TurnToPage(nPageInFocus - 1);
    if (nPageInFocus < nPages - 1 && GUIUtils::DrawButton(rectNextPage, nullptr, CustomStyle::BTN_NEXT) && !IsSwipeGesture())
        TurnToPage(nPageInFocus + 1);
}

void PagedFlowMenu::DrawDots() {
    Assets* assets = Assets::Instance();
    const float s = GUIScale::Scale();
    for (int i = 0; i < nPages; ++i) {
        // Small to look at, in the middle of a cell a finger can hit.
        const Rect cell = RectDot(i);
        const float seen = (i == nPageInFocus ? DOT_SIZE : DOT_SIZE * 0.75f) * s;
        const Rect dot{cell.x + (cell.width - seen) * 0.5f, cell.y + (cell.height - seen) * 0.5f, seen, seen};
        GUI::DrawTexture(dot, assets ? (i == nPageInFocus ? assets->texDotCurrent : assets->texDotOther) : nullptr);
        if (GUIUtils::DrawInvisibleButton(cell) && !IsSwipeGesture()) TurnToPage(i);
    }
}

void PagedFlowMenu::OnClosePressed() { StartLoading("StartScreen"); }

void PagedFlowMenu::StartLoading(const std::string& name) {
    if (loadingLevelProgress) return;
    loadingLevelProgress = SceneManager::LoadSceneAsync(name);
}

AudioSource* PagedFlowMenu::Audio() const { return GetComponent<AudioSource>(); }

void PagedFlowMenu::PlayClick() {
    Assets* assets = Assets::Instance();
    AudioUtils::PlaySound(Audio(), assets ? assets->audioButtonPress : nullptr, 1);
}
