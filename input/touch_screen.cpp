/*
 * Reads the pointer once per frame and raises the press events from it, through a touch path or a
 * mouse path that share the same press state. The press point decides when a drag starts, and the
 * last position gives the length of each drag step. Subscribers run synchronously inside the
 * raise, so the order of state changes and raises is what they observe. TouchSubscription ties a
 * group of handlers to one screen and takes them off together.
 */
#include "input/touch_screen.h"

#include "engine/input/input.h"

using namespace bs;

BS_REGISTER_COMPONENT(TouchScreen);
void TouchScreen::DescribeFields(TypeBuilder<TouchScreen>& t) {
    t.Field("tapTolerancePixels", &TouchScreen::tapTolerancePixels);
    // This and the two positions describe the press in progress, so they are not saved; the
    // tolerance is the setting.
    t.Field("bIsDragging", &TouchScreen::bIsDragging).Hidden().NonSerialized();
    t.Field("vTouchStart", &TouchScreen::vTouchStart).Private().NonSerialized();
    t.Field("vTouchLastPos", &TouchScreen::vTouchLastPos).Private().NonSerialized();
}

void TouchScreen::Update() {
    if (Input::TouchCount() > 0) UpdateTouch();
    else UpdateMouse();
}

bool TouchScreen::HasLeftTapCircle(Vec3 position) const {
    // Squared lengths avoid a root. With a tolerance of 10, a move by (6, 8) gives 100 and stays a
    // tap, while (7, 8) gives 113 and becomes a drag.
    return (position - vTouchStart).SqrMagnitude() > tapTolerancePixels * tapTolerancePixels;
}

// The two paths differ on purpose, and subscribers rely on it: a touch swallows the movement
// inside the tap circle and raises drag steps only when it moved, and is no longer dragging at
// its last step; the mouse measures its first step from the press point, steps every frame while
// held, and is still dragging during its last step and the tap.
void TouchScreen::UpdateTouch() {
    const Touch& touch = Input::GetTouch(0);
    const Vec3 position{touch.position.x, touch.position.y, 0};
    switch (touch.phase) {
        case TouchPhase::Began:
            vTouchStart = position;
            vTouchLastPos = position;
            bIsDragging = false;
            OnTouchDownEvent.Raise(position);
            break;
        case TouchPhase::Moved:
            if (!bIsDragging) {
                if (!HasLeftTapCircle(position)) {
                    // Moving the last position along drops this distance from the drag: after (6,
                    // 8), a move to (7, 8) raises a first step of (1, 0).
                    vTouchLastPos = position;
                    break;
                }
                bIsDragging = true;
            }
            OnDragEvent.Raise(position - vTouchLastPos, position);
            vTouchLastPos = position;
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            OnTouchUpEvent.Raise(position);
            if (bIsDragging) {
                bIsDragging = false;
                OnDragEvent.Raise(position - vTouchLastPos, position);
            } else {
                OnTapEvent.Raise(position);
            }
            break;
        case TouchPhase::Canceled:
            // No touch up, tap or drag step follows, so whatever a subscriber began at touch down
            // must be ended in its cancel handler too.
            bIsDragging = false;
            OnCanceledTapEvent.Raise();
            break;
    }
}

void TouchScreen::UpdateMouse() {
    const Vec3 position = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        vTouchStart = position;
        vTouchLastPos = position;
        bIsDragging = false;
        OnTouchDownEvent.Raise(position);
    } else if (Input::GetMouseButton(0)) {
        if (!bIsDragging) {
            // The last position stays at the press point here, so the first step covers the whole
            // way, (7, 8) in the same example.
            if (!HasLeftTapCircle(position)) return;
            bIsDragging = true;
        }
        OnDragEvent.Raise(position - vTouchLastPos, position);
        vTouchLastPos = position;
    } else if (Input::GetMouseButtonUp(0)) {
        OnTouchUpEvent.Raise(position);
        if (bIsDragging) OnDragEvent.Raise(position - vTouchLastPos, position);
        else OnTapEvent.Raise(position);
        bIsDragging = false;
    }
}

void TouchSubscription::Subscribe(TouchScreen* screen, Handlers handlers) {
    // Also runs for a null screen, which therefore just ends the earlier subscription.
    Unsubscribe();
    if (!screen) return;
    screen_ = screen;
    if (handlers.touchDown) touchDown_ = screen->OnTouchDownEvent.Add(std::move(handlers.touchDown));
    if (handlers.drag) drag_ = screen->OnDragEvent.Add(std::move(handlers.drag));
    if (handlers.touchUp) touchUp_ = screen->OnTouchUpEvent.Add(std::move(handlers.touchUp));
    if (handlers.tap) tap_ = screen->OnTapEvent.Add(std::move(handlers.tap));
    if (handlers.canceledTap) canceledTap_ = screen->OnCanceledTapEvent.Add(std::move(handlers.canceledTap));
}

void TouchSubscription::Unsubscribe() {
    if (TouchScreen* screen = screen_.get()) {
        screen->OnTouchDownEvent.Remove(touchDown_);
        screen->OnDragEvent.Remove(drag_);
        screen->OnTouchUpEvent.Remove(touchUp_);
        screen->OnTapEvent.Remove(tap_);
        screen->OnCanceledTapEvent.Remove(canceledTap_);
    }
    screen_.Reset();
    // Each event counts its tokens from 1, so an old token kept here could match a stranger's
    // handler on the next screen.
    touchDown_ = drag_ = touchUp_ = tap_ = canceledTap_ = {};
}
