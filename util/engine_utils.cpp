/*
 * Computes a box around an object and its whole subtree by walking the children depth first and
 * merging each sprite's world box. Children without a sprite add nothing themselves but are still
 * descended into.
 */
#include "util/engine_utils.h"

#include "engine/render/kit_sprite.h"

namespace EngineUtils {

using namespace bs;

Bounds GetBoundsOfObjectWithItsChildren(const SceneObject* obj) {
    Bounds bounds{obj->Position(), {}};
    if (const auto* sprite = obj->GetComponent<KitSprite>()) bounds = sprite->WorldBounds();
    AddChildrenToBounds(bounds, obj);
    return bounds;
}

void AddChildrenToBounds(Bounds& bounds, const SceneObject* obj) {
    for (const SceneObject* child : obj->Children()) {
        if (const auto* sprite = child->GetComponent<KitSprite>()) bounds.Encapsulate(sprite->WorldBounds());
        AddChildrenToBounds(bounds, child);
    }
}

}  // namespace EngineUtils
