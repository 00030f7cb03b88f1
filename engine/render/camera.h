// Orthographic cameras: `orthographicSize` is half the visible height in world units; the
// camera looks along +z, so a smaller z is nearer. Screen points use the input convention
// (pixels, origin bottom left).
#pragma once

#include "engine/core/component.h"

namespace bs {

class Camera : public Component {
    BS_COMPONENT(Camera, Component)
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Hex(0x8fd3ff);
    int depth = 0;

    // The camera that draws the scene: the enabled camera of an active object with the
    // highest depth (the first such one on a tie); nullptr when there is none.
    static Camera* Main();

    Vec3 ScreenToWorldPoint(Vec3 screen) const;  // z of the result: the camera's z
    Vec3 WorldToScreenPoint(Vec3 world) const;   // z of the result: world z minus camera z
    Ray ScreenPointToRay(Vec3 screen) const;
    float WorldUnitsPerPixel() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bs
