// A world scene's camera that the player moves by dragging a finger or the mouse, kept inside a
// box of allowed positions. Input comes from the TouchScreen on the same object. Both classes
// are abstract: a scene's own camera class completes them (and may react to taps).
#pragma once

#include "engine/core/math.h"
#include "framework/checked_behaviour.h"
#include "input/touch_screen.h"

class DraggableCamera : public CheckedBehaviour {
    BS_COMPONENT(DraggableCamera, CheckedBehaviour)
public:
    float cameraDragSpeed = 0.05f;  // world units per pixel of drag
    bool isDragEnabled = true;
    float xMin = 0, xMax = 0;
    float yMin = 0, yMax = 0;
    float zMin = 0, zMax = 0;
    bs::Ref<TouchScreen> touchScreen;

    // vDistance: the pointer's movement since the last drag step; newPos is not used here.
    virtual void OnDrag(bs::Vec3 vDistance, bs::Vec3 newPos);
    // World-space move of the camera for a drag movement.
    virtual bs::Vec3 GetCameraMoveFromDrag(bs::Vec3 drag) = 0;
    virtual void OnTouchDown(bs::Vec3 /*touchPos*/) {}
    virtual void OnTouchUp(bs::Vec3 /*pos*/) {}
    virtual void OnCanceledTap() {}
    virtual void OnTap(bs::Vec3 /*pos*/) {}

    // Clamps the camera's world position into the allowed box (a range whose minimum is above
    // its maximum pins it to the minimum).
    void ApplyCameraLimits();

    void OnEnable() override;
    void OnDisable() override;

private:
    TouchSubscription touchEvents_;
};

// Moves in the plane of the screen, against the drag, so that the scene follows the finger.
class DraggableXYCamera : public DraggableCamera {
    BS_COMPONENT(DraggableXYCamera, DraggableCamera)
public:
    bs::Vec3 GetCameraMoveFromDrag(bs::Vec3 drag) override;
    ~DraggableXYCamera() override = 0;
};
