#include "engine/render/camera.h"

#include "engine/platform/platform.h"

namespace bs {

BS_REGISTER_COMPONENT(Camera);
void Camera::DescribeFields(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("depth", &Camera::depth).Markers(CanBeZero | CanBeNegative);
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (auto* c : FindObjectsOfType<Camera>())
        if (c->Enabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

float Camera::WorldUnitsPerPixel() const {
    const float h = static_cast<float>(Screen::Height());
    return h > 0 ? 2.0f * orthographicSize / h : 0;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 cam = GetSceneObject()->Position();
    const float k = WorldUnitsPerPixel();
    return {cam.x + (screen.x - Screen::Width() * 0.5f) * k, cam.y + (screen.y - Screen::Height() * 0.5f) * k,
            cam.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 cam = GetSceneObject()->Position();
    const float k = WorldUnitsPerPixel();
    if (k == 0) return {};
    return {(world.x - cam.x) / k + Screen::Width() * 0.5f, (world.y - cam.y) / k + Screen::Height() * 0.5f,
            world.z - cam.z};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, 0});
    return {origin, {0, 0, 1}};
}

}  // namespace bs
