/*
 * Searches a sprite's children depth first, each child before its own descendants, and passes over
 * a child being destroyed together with everything below it.
 */
#include "minigames/sprite_highlight.h"

using namespace bs;

BS_REGISTER_COMPONENT(SpriteHighlight);
void SpriteHighlight::DescribeFields(TypeBuilder<SpriteHighlight>&) {}

SpriteHighlight* SpriteHighlight::FindIn(const SceneObject* sprite) {
    if (!sprite) return nullptr;
    for (const SceneObject* child : sprite->Children()) {
        if (child->IsBeingDestroyed()) continue;
        if (auto* h = child->GetComponent<SpriteHighlight>()) return h;
        if (auto* h = FindIn(child)) return h;
    }
    return nullptr;
}
