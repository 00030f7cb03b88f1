// Turns the pointer input of each frame into touch down, drag, touch up, tap and cancelled tap,
// so that menus, minigames and cameras tell a tap from a drag in one place. It follows the first
// touch of the platform and, while no finger is down, emulates the same with the left mouse
// button. A press becomes a drag once it leaves a small circle around where it went down.
// Positions are the input's pixels: origin bottom left, y up.
#pragma once


#include "engine/core/function.h"
#include "engine/core/math.h"
#include "framework/checked_behaviour.h"
#include "input/multicast_event.h"

class TouchScreen : public CheckedBehaviour {
    BS_COMPONENT(TouchScreen, CheckedBehaviour)
public:
    // Radius of the tap circle in pixels. A press that moved exactly this far is still a tap.
    float tapTolerancePixels = 10;
    // True while the current press is a drag (menus ignore button clicks meanwhile). Read only.
    bool bIsDragging = false;

    MulticastEvent<TouchScreen, bs::Vec3> OnTouchDownEvent;          // (position)
    MulticastEvent<TouchScreen, bs::Vec3, bs::Vec3> OnDragEvent;     // (vDistance, newPos)
    MulticastEvent<TouchScreen, bs::Vec3> OnTouchUpEvent;            // (position), before tap or last drag step
    MulticastEvent<TouchScreen, bs::Vec3> OnTapEvent;                // (position)
    MulticastEvent<TouchScreen> OnCanceledTapEvent;

    void Update() override;

private:
    void UpdateTouch();
    void UpdateMouse();
    bool HasLeftTapCircle(bs::Vec3 position) const;

    bs::Vec3 vTouchStart;
    bs::Vec3 vTouchLastPos;
};

// A component's handlers on a touch screen, added together and removed together. Removing is
// safe when the touch screen went meanwhile: a weak handle tells.
class TouchSubscription {
public:
    struct Handlers {
        std::function<void(bs::Vec3)> touchDown, touchUp, tap;
        std::function<void(bs::Vec3, bs::Vec3)> drag;  // (vDistance, newPos)
        std::function<void()> canceledTap;
    };
    // Replaces an earlier subscription; empty handlers are not added.
    void Subscribe(TouchScreen* screen, Handlers handlers);
    void Unsubscribe();
    bool IsSubscribed() const { return !screen_.IsEmpty(); }

private:
    bs::Ref<TouchScreen> screen_;
    EventToken touchDown_, drag_, touchUp_, tap_, canceledTap_;
};
