// The base of the menu screens: the buttons laid out in pages of a fixed grid, the page in focus
// in the middle with its neighbours beside it, swiping between pages, a row of dots that jumps
// to a page, the page remembered per scene, and a close button and Escape back to the start
// screen. A derived screen says how many buttons there are and draws each into its rectangle.
#pragma once

#include <algorithm>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_load.h"
#include "framework/checked_behaviour.h"
#include "input/multicast_event.h"
#include "input/touch_screen.h"
#include "menus/list_motion.h"

namespace bs {
class AudioSource;
}  // namespace bs

class PagedFlowMenu : public CheckedBehaviour {
    BS_COMPONENT(PagedFlowMenu, CheckedBehaviour)
public:
    int buttonRowsPerPage = 2;
    int buttonColumnsPerPage = 2;
    float baseDisplayAreaWidth = 230;
    float baseDisplayAreaHeight = 330;
    float spaceBtwColumns = 8;
    float spaceBtwRows = 8;
    float spaceBtwPages = 24;
    float reservedOnTop = 0;
    bool centerPageIfNotFull = false;

    bs::Ref<TouchScreen> touchScreen;

    // The row moves toward the page in focus at a constant speed once no finger is down.
    static constexpr bool IS_MAGNETIC = false;
    static constexpr float fListMagnetSpeed = 500;
    // Instead, when a finger lifts (or a dot is tapped) the row eases to the page in focus, so a
    // child sees where the swipe went. A short swipe in one direction still turns the page.
    static constexpr bool EASE_TO_PAGE_IN_FOCUS = true;
    static constexpr float EASE_SECONDS = 0.3f;
    static constexpr float FLICK_FRACTION_OF_PAGE = 0.15f;

    void Start() override;
    void OnViewportChanged() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;

    void FocusOnPage(int nPage);
    // Counts the buttons and lays the grid, the pages, the arrows and the close button out for
    // the current screen size: at the start and after every change of the size. A screen with
    // rectangles of its own chooses them in ChooseGrid (or extends this, calling it first).
    virtual void LayOut();

    // The page arrows beside the page and the hit cells of the dots below it (reference units).
    static constexpr float ARROW_SIZE = 48;
    static constexpr float ARROW_MARGIN = 4;
    static constexpr float DOT_SIZE = 20;
    static constexpr float DOT_HIT_SIZE = 44;

    // Read by tests and derived screens.
    int PageInFocus() const { return nPageInFocus; }
    int NumPages() const { return nPages; }
    float ListOffset() const { return fListOffset; }
    float PageWidth() const { return pageWidth_; }
    // From one page to the next: at least the screen's width.
    float PagePitch() const { return pagePitch_; }
    const bs::Rect& RectPageInFocus() const { return rectPageInFocus; }
    const bs::Rect& RectExitBtn() const { return rectExitBtn; }
    bool IsLoading() const { return loadingLevelProgress != nullptr; }
    // The rectangle a finger hits for the dot of a page, in the row at the bottom (the dot
    // itself is drawn smaller in its middle).
    bs::Rect RectDot(int nPage) const;
    const bs::Rect& RectPrevPage() const { return rectPrevPage; }
    const bs::Rect& RectNextPage() const { return rectNextPage; }
    int PageOfButton(int nButton) const { return nButton / std::max(buttonsPerPage, 1); }
    int FirstButtonOfPage(int nPage) const { return nPage * buttonsPerPage; }
    // Where button n stands on the screen as last drawn (tests and scripts aim with it).
    bs::Rect RectOfButton(int nButton) const;

protected:
    virtual int GetNumButtons() = 0;
    virtual void DrawButton(int nButton, const bs::Rect& rectButton) = 0;
    virtual void OnClosePressed();
    virtual void DrawCustomGUI() {}
    virtual bool ShouldDrawCloseButton() { return true; }
    // Called by LayOut before anything is measured, with the screen's size in reference units:
    // a derived screen may choose its grid and display area for it.
    virtual void ChooseGrid(float /*unscaledWidth*/, float /*unscaledHeight*/) {}
    // The page shown when the screen opens, given the one stored for it (already within the pages).
    virtual int FirstPage(int storedPage) { return storedPage; }
    // For ChooseGrid: on an upright screen, `columns` columns of buttons `buttonHeight` units high
    // down the height, in as many rows as spread the buttons evenly over the fewest pages; on any
    // other screen the grid as authored (restored after an upright one).
    void UseUprightGrid(float unscaledWidth, float unscaledHeight, int columns, float buttonHeight);

    // True while the current press moves the row (or the press that just ended did): a click
    // that ends a swipe is no click. The touch tracker clears its own flag before the GUI pass
    // of a mouse release sees it, so the menu keeps its own record of the gesture.
    bool IsSwipeGesture() const;
    void StartLoading(const std::string& sceneName);
    bs::AudioSource* Audio() const;
    void PlayClick();

    bs::SceneLoad loadingLevelProgress;
    float fButtonWidth = 0, fButtonHeight = 0;
    // A last page's short last row stands in the middle instead of at the left.
    bool centerShortLastRow_ = false;

private:
    void OnTap(bs::Vec3 position);
    void OnDrag(bs::Vec3 vDistance, bs::Vec3 newPos);
    void OnTouchDown(bs::Vec3 position);
    void OnTouchUp(bs::Vec3 position);
    void OnCanceledTap();
    void StartEasing();
    void DrawPages();
    void DrawPage(int nPage, float fLeft, float fTop);
    // Button `first + k` of a page standing at (fLeft, fTop), as DrawPage places it.
    bs::Rect ButtonRectOnPage(int nPage, int k, float fLeft, float fTop) const;
    void DrawDots();
    void DrawArrows();
    void TurnToPage(int nPage);
    std::string PrefsKey() const { return sceneName + "_page_in_focus"; }

    bs::Rect rectExitBtn;
    int buttonsPerPage = 4;
    float fSpaceBetweenColumns = 0, fSpaceBetweenRows = 0, fSpaceBetweenPages = 0;
    float fDotSize = 0;
    int nButtons = 0;
    int nPages = 0;
    float pageWidth_ = 0, pageHeight_ = 0;
    float pagePitch_ = 0;
    bs::Rect rectPrevPage, rectNextPage;
    bs::Rect rectPageInFocus;
    float fTotalListWidth = 0;
    int nPageInFocus = 0;
    float fListOffset = 0;
    float fListOptimalOffset = 0;
    // The offset the last repaint drew with: clicks are tested against what the child saw.
    float listOffsetDrawn_ = 0;
    bool bIsTouchingScreen = false;
    bool draggedThisPress_ = false;
    float offsetAtTouchDown_ = 0;
    int pageAtTouchDown_ = 0;
    ListMotion::Ease ease;
    bool setUp_ = false;
    struct AuthoredGrid {
        bool kept = false;
        int rows = 0, columns = 0;
        float width = 0, height = 0;
        bool centerShortLastRow = false;
    } authoredGrid;
    std::string sceneName;
    TouchSubscription touchEvents;
};
