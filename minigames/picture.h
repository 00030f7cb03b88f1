// A picture on a memory card: one template per picture, made of one or more sprites. A tap on
// any of its sprites counts as a tap on the card that carries it.
#pragma once

#include <vector>

#include "engine/render/kit_sprite.h"
#include "framework/checked_behaviour.h"

class Picture : public CheckedBehaviour {
    BS_COMPONENT(Picture, CheckedBehaviour)
public:
    std::vector<bs::Ref<bs::KitSprite>> sprites;

    bool ContainsObject(const bs::SceneObject* obj) const;
};
