// Marks the scene object of a highlight put on a sprite (a selection, a marked answer), so that
// the highlight can be found among the sprite's children and taken off again.
#pragma once

#include "framework/checked_behaviour.h"

class SpriteHighlight : public CheckedBehaviour {
    BS_COMPONENT(SpriteHighlight, CheckedBehaviour)
public:
    // The first highlight among the descendants of `sprite` (not the sprite itself), or nullptr.
    static SpriteHighlight* FindIn(const bs::SceneObject* sprite);
};
