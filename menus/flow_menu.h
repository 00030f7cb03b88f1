// The single-row sibling of the paged menu: one large button in the middle with its neighbours
// beside it, the row scrolled by swiping, one dot per button, the button in focus remembered per
// scene, and a close button and Escape back to the start screen. A base for menus of a few big
// buttons; a derived screen gives the count and draws each button.
#pragma once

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

class FlowMenu : public CheckedBehaviour {
    BS_COMPONENT(FlowMenu, CheckedBehaviour)
public:
    float buttonWidth = 230;
    float buttonHeight = 330;
    float spaceBtwButtons = 8;
    float reservedOnTop = 0;

    bs::Ref<TouchScreen> touchScreen;

    static constexpr bool IS_MAGNETIC = false;
    static constexpr float fListMagnetSpeed = 500;
    // When the finger lifts (or a dot is tapped) the row eases to the button in focus.
    static constexpr bool EASE_TO_BUTTON_IN_FOCUS = true;
    static constexpr float EASE_SECONDS = 0.3f;

    void Start() override;
    void OnViewportChanged() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;

    void FocusOnButton(int nButton);

    int ButtonInFocus() const { return nButtonInFocus; }
    float ListOffset() const { return fListOffset; }
    float ButtonPitch() const { return fButtonWidth + fSpaceBtwButtons; }
    const bs::Rect& RectButtonInFocus() const { return rectButtonInFocus; }
    bs::Rect RectDot(int nButton) const;
    bool IsLoading() const { return loadingLevelProgress != nullptr; }

protected:
    virtual int GetNumButtons() = 0;
    virtual void DrawButton(int nButton, const bs::Rect& rectButton) = 0;
    virtual void OnClosePressed();
    virtual void DrawCustomGUI() {}
    // The row and the close button for the current screen size: at the start and after every
    // change of the size.
    virtual void LayOut();

    bool IsSwipeGesture() const;
    void StartLoading(const std::string& sceneName);
    void PlayClick();

    bs::SceneLoad loadingLevelProgress;

private:
    void OnDrag(bs::Vec3 vDistance, bs::Vec3 newPos);
    void StartEasing();
    std::string PrefsKey() const { return sceneName + "_button_in_focus"; }

    bs::Rect rectExitBtn;
    float fButtonWidth = 0, fButtonHeight = 0, fSpaceBtwButtons = 0, fDotSize = 0;
    int nButtons = 0;
    bs::Rect rectButtonInFocus;
    float fTotalListWidth = 0;
    int nButtonInFocus = 0;
    float fListOffset = 0, fListOptimalOffset = 0, listOffsetDrawn_ = 0;
    bool bIsTouchingScreen = false;
    bool draggedThisPress_ = false;
    ListMotion::Ease ease;
    bool setUp_ = false;
    std::string sceneName;
    TouchSubscription touchEvents;
};
