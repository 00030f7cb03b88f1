/*
 * Answers whether a scene object is one that carries a listed sprite, compared by identity; null
 * entries are passed over.
 */
#include "minigames/picture.h"

using namespace bs;

BS_REGISTER_COMPONENT(Picture);
void Picture::DescribeFields(TypeBuilder<Picture>& t) { t.Field("sprites", &Picture::sprites); }

bool Picture::ContainsObject(const SceneObject* obj) const {
    if (!obj) return false;
    for (const auto& s : sprites)
        if (const KitSprite* sprite = s.get(); sprite && sprite->GetSceneObject() == obj) return true;
    return false;
}
