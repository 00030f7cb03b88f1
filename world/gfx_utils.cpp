/*
 * Turns a sprite's local bounds into an upright rectangle in world x and y, on which both the
 * point test and the overlap test are built.
 */
#include "world/gfx_utils.h"

#include <algorithm>

#include "engine/render/kit_sprite.h"
#include "util/math_utils.h"

using namespace bs;

Rect GFXUtils::GetSpriteBounds(const KitSprite& sprite) {
    const Bounds local = sprite.LocalBounds();
    const Mat4 m = sprite.GetSceneObject()->LocalToWorld();
    const Vec3 a = m.MultiplyPoint(local.center - local.extents);
    const Vec3 b = m.MultiplyPoint(local.center + local.extents);
    // A turn or negative scale can swap the corners, so each axis is sorted: (3, 1) and (1, 4)
    // give x 1, y 1, width 2 and height 3.
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y};
}

bool GFXUtils::IsPosInsideSpriteBounds(Vec3 pos, const KitSprite& sprite) {
    const Rect r = GetSpriteBounds(sprite);
    return pos.x >= r.x && pos.x <= r.xMax() && pos.y >= r.y && pos.y <= r.yMax();
}

bool GFXUtils::AreSpriteBoundingRectsIntersecting(const KitSprite& sprite1, const KitSprite& sprite2) {
    return MathUtils::AreRectsIntersecting(GetSpriteBounds(sprite1), GetSpriteBounds(sprite2));
}
