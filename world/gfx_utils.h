// Bounds of kit sprites in the plane of the screen (world x and y), for overlap and hit tests
// that need no collider.
#pragma once

#include "engine/core/math.h"

namespace bs {
class KitSprite;
}

class GFXUtils {
public:
    // The rectangle (minimum corner, width, height) spanned by the sprite's two local corners
    // centre - extents and centre + extents after the object's transform. Only those two
    // corners are used, so for a turned sprite it is the box of two opposite corners.
    static bs::Rect GetSpriteBounds(const bs::KitSprite& sprite);
    // Edges included.
    static bool IsPosInsideSpriteBounds(bs::Vec3 pos, const bs::KitSprite& sprite);
    static bool AreSpriteBoundingRectsIntersecting(const bs::KitSprite& sprite1, const bs::KitSprite& sprite2);
};
