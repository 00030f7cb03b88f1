/*
 * Finds the nearest box a ray meets, going through the active scene first and then the persistent
 * one. Raycast asks Intersect for a distance per collider, and Intersect takes the extent from
 * EffectiveSize, so a collider without a size follows its sprite's bounds at each cast. Distances
 * count in lengths of ray.direction, which nothing here normalises.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/kit_sprite.h"

namespace bs {

BS_REGISTER_COMPONENT(BoxCollider);
void BoxCollider::DescribeFields(TypeBuilder<BoxCollider>& t) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

Vec3 BoxCollider::EffectiveSize() const {
    // One non-zero component keeps the size as given: {2, 0, 0} stays flat in y and z.
    if (size.x != 0 || size.y != 0 || size.z != 0) return size;
    if (auto* sprite = GetComponent<KitSprite>()) {
        const Bounds b = sprite->LocalBounds();
        return {b.extents.x * 2, b.extents.y * 2, 0.1f};
    }
    return {};
}

float BoxCollider::Intersect(const Ray& ray) const {
    // Slab test in the object's own space; distances stay comparable because the ray's
    // direction is transformed by the same matrix.
    const Mat4 toLocal = GetSceneObject()->WorldToLocal();
    const Vec3 o = toLocal.MultiplyPoint(ray.origin) - center;
    const Vec3 d = toLocal.MultiplyVector(ray.direction);
    const Vec3 half = EffectiveSize() * 0.5f;
    float tMin = -1e30f, tMax = 1e30f;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, hs[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ds[i]) < 1e-12f) {
            // A ray parallel to this pair of faces can only hit when it starts between them.
            if (os[i] < -hs[i] || os[i] > hs[i]) return -1;
            continue;
        }
        float t1 = (-hs[i] - os[i]) / ds[i], t2 = (hs[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return -1;
    }
    if (tMax < 0) return -1;
    // With half 1, origin z -5 and direction z 1, the slab gives 4 and 6, so 4 is returned; from
    // inside, tMin is negative and the distance is 0.
    return std::max(tMin, 0.0f);
}

namespace Physics {
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    bool found = false;
    for (Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()}) {
        for (auto& o : scene->Objects()) {
            if (!o->IsLive() || !o->ActiveInHierarchy()) continue;
            for (auto& c : o->Components()) {
                auto* box = dynamic_cast<BoxCollider*>(c);
                if (!box || !box->Enabled() || !box->IsLive()) continue;
                const float t = box->Intersect(ray);
                if (t < 0 || t > maxDistance) continue;
                // A miss leaves hit untouched, and on a tie the collider found first stays.
                if (!found || t < hit.distance) {
                    found = true;
                    hit.collider = box;
                    hit.object = o.get();
                    hit.distance = t;
                    hit.point = ray.origin + ray.direction * t;
                }
            }
        }
    }
    return found;
}
}  // namespace Physics

}  // namespace bs
