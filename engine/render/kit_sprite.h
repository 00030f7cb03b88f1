// A sprite of a sprite collection, drawn by the scene's camera back to front by z. It has a
// local scale of its own (on top of the object's), a colour, flips, and bounds in its own
// coordinates (centred on the object).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace bs {

class KitSprite : public Component {
    BS_COMPONENT(KitSprite, Component)
public:
    SpriteCollection* collection = nullptr;
    std::string sprite;     // name within the collection
    Vec2 scale{1, 1};       // the sprite's own scale
    Color color;
    bool flipX = false;
    bool flipY = false;
    // Pixels the picture is drawn higher while the object stays where it is: a hovered piece
    // lifts a little without moving what a tap hits. Not saved with the scene.
    float drawLift = 0;

    // Centre and extents in the sprite's own coordinates (before the object's transform).
    Bounds LocalBounds() const;
    // Axis-aligned box in world space around the transformed sprite.
    Bounds WorldBounds() const;
    // Index in the collection (-1 when the name is not in it).
    int SpriteIndex() const;
    void SetSprite(SpriteCollection* newCollection, const std::string& name);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The sprites to draw this frame: enabled, on active objects. `Serial` orders sprites of the
    // same depth by when they were made.
    static const std::vector<KitSprite*>& EnabledSprites();
    uint64_t Serial() const { return serial_; }

    KitSprite();

private:
    uint64_t serial_;
    size_t enabledIndex_ = SIZE_MAX;
    mutable int cachedIndex_ = -2;  // -2: not looked up
    mutable const SpriteCollection* cachedFor_ = nullptr;
    mutable std::string cachedName_;
};

}  // namespace bs
