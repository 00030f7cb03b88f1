/*
 * Converts between screen pixels and world units for an orthographic view, and picks the main
 * camera. Cameras add and remove themselves in a per-run list as they are enabled and disabled,
 * and Main searches it. Both conversions share WorldUnitsPerPixel, which reads the screen height
 * afresh, so a resize needs no update here.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/run_context.h"
#include "engine/platform/platform.h"

namespace bs {

BS_REGISTER_COMPONENT(Camera);
void Camera::DescribeFields(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("depth", &Camera::depth).Markers(CanBeZero | CanBeNegative);
}

namespace {
// The enabled cameras of active objects, in the order they were enabled: looked up every frame,
// so kept here instead of searched for.
struct Cameras {
    std::vector<Camera*> enabled;
};
Cameras& TheCameras() { return RunLocal<Cameras>(RunSlot::Cameras); }
}  // namespace

void Camera::OnEnable() { TheCameras().enabled.push_back(this); }

void Camera::OnDisable() {
    auto& v = TheCameras().enabled;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    // The strict comparison lets the camera enabled first win among equal depths; with none live
    // the result is null.
    for (Camera* c : TheCameras().enabled)
        if (c->IsLive() && (!best || c->depth > best->depth)) best = c;
    return best;
}

float Camera::WorldUnitsPerPixel() const {
    const float h = static_cast<float>(Screen::Height());
    // orthographicSize is half the visible height: 5 on a 320 px screen gives 10 / 320 = 0.03125
    // units per pixel.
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
    // A zero height or size leaves no scale to divide by.
    if (k == 0) return {};
    return {(world.x - cam.x) / k + Screen::Width() * 0.5f, (world.y - cam.y) / k + Screen::Height() * 0.5f,
            world.z - cam.z};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, 0});
    return {origin, {0, 0, 1}};
}

}  // namespace bs
