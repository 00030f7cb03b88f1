// Box colliders and ray casts: the nearest enabled collider of an active object hit by a ray.
#pragma once

#include "engine/core/component.h"

namespace bs {

class BoxCollider : public Component {
    BS_COMPONENT(BoxCollider, Component)
public:
    Vec3 center;
    // Size in the object's own coordinates. A zero size takes the bounds of a KitSprite on the
    // same object (with a depth of 0.1).
    Vec3 size;

    Vec3 EffectiveSize() const;
    // Distance along the ray to the box, or a negative value when it is missed.
    float Intersect(const Ray& ray) const;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    SceneObject* object = nullptr;
    float distance = 0;
    Vec3 point;
};

namespace Physics {
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f);
}

}  // namespace bs
