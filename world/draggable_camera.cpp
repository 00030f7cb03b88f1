/*
 * Moves the camera object in answer to touch events, to which it is subscribed only between
 * OnEnable and OnDisable. A drag passes through GetCameraMoveFromDrag, is added to the world
 * position, and the sum is then clamped to the box. DraggableXYCamera supplies that conversion for
 * x and y.
 */
#include "world/draggable_camera.h"

#include <algorithm>

#include "engine/core/scene_object.h"

using namespace bs;

BS_REGISTER_COMPONENT(DraggableCamera);
void DraggableCamera::DescribeFields(TypeBuilder<DraggableCamera>& t) {
    constexpr uint8_t anyValue = CanBeZero | CanBeNegative;
    t.Field("cameraDragSpeed", &DraggableCamera::cameraDragSpeed).Markers(CanBeNegative);
    t.Field("isDragEnabled", &DraggableCamera::isDragEnabled);
    t.Field("xMin", &DraggableCamera::xMin).Markers(anyValue);
    t.Field("xMax", &DraggableCamera::xMax).Markers(anyValue);
    t.Field("yMin", &DraggableCamera::yMin).Markers(anyValue);
    t.Field("yMax", &DraggableCamera::yMax).Markers(anyValue);
    t.Field("zMin", &DraggableCamera::zMin).Markers(anyValue);
    t.Field("zMax", &DraggableCamera::zMax).Markers(anyValue);
    t.Field("touchScreen", &DraggableCamera::touchScreen);
}

void DraggableCamera::OnEnable() {
    TouchScreen* ts = touchScreen.get();
    if (!ts) return;  // reported by the set-up check
    // The handlers capture this and call virtual methods, so a derived camera's overrides receive
    // the events.
    touchEvents_.Subscribe(ts, {[this](Vec3 p) { OnTouchDown(p); }, [this](Vec3 p) { OnTouchUp(p); },
                                [this](Vec3 p) { OnTap(p); }, [this](Vec3 d, Vec3 p) { OnDrag(d, p); },
                                [this] { OnCanceledTap(); }});
}

void DraggableCamera::OnDisable() {
    touchEvents_.Unsubscribe();
}

void DraggableCamera::OnDrag(Vec3 vDistance, Vec3) {
    if (!isDragEnabled) return;
    SceneObject* o = GetSceneObject();
    o->SetPosition(o->Position() + GetCameraMoveFromDrag(vDistance));
    ApplyCameraLimits();
}

void DraggableCamera::ApplyCameraLimits() {
    // The lower bound is applied last and wins: v = 3 with lo = 5 and hi = 2 gives min 2, then max
    // 5.
    auto clamp = [](float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); };
    SceneObject* o = GetSceneObject();
    const Vec3 p = o->Position();
    o->SetPosition({clamp(p.x, xMin, xMax), clamp(p.y, yMin, yMax), clamp(p.z, zMin, zMax)});
}

BS_REGISTER_COMPONENT(DraggableXYCamera);
void DraggableXYCamera::DescribeFields(TypeBuilder<DraggableXYCamera>&) {}

// Pure virtual, yet it needs a body because derived destructors call it.
DraggableXYCamera::~DraggableXYCamera() = default;

Vec3 DraggableXYCamera::GetCameraMoveFromDrag(Vec3 drag) {
    // At speed 0.05, a drag of 10 in x moves the camera by -0.5; z stays unchanged.
    return {-drag.x * cameraDragSpeed, -drag.y * cameraDragSpeed, 0};
}
