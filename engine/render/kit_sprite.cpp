/*
 * Keeps a per-run list of the enabled sprites, finds each one's picture by name and works out its
 * box. OnEnable and OnDisable change the list together with the slot number each sprite holds, and
 * the bounds go through the cached lookup in SpriteIndex. List order means nothing: the frame
 * sorts by z, then serial.
 */
#include "engine/render/kit_sprite.h"

#include <algorithm>

#include "engine/core/run_context.h"

namespace bs {

BS_REGISTER_COMPONENT(KitSprite);
void KitSprite::DescribeFields(TypeBuilder<KitSprite>& t) {
    t.Field("collection", &KitSprite::collection);
    t.Field("sprite", &KitSprite::sprite);
    t.Field("scale", &KitSprite::scale);
    t.Field("color", &KitSprite::color);
    t.Field("flipX", &KitSprite::flipX);
    t.Field("flipY", &KitSprite::flipY);
}

namespace {
struct Sprites {
    std::vector<KitSprite*> enabled;
    uint64_t nextSerial = 1;  // the draw order of sprites at the same depth
};
Sprites& K() { return RunLocal<Sprites>(RunSlot::Sprites); }
}  // namespace

KitSprite::KitSprite() : serial_(K().nextSerial++) {}

void KitSprite::Awake() { SpriteIndex(); }

void KitSprite::OnEnable() {
    if (enabledIndex_ != SIZE_MAX) return;
    enabledIndex_ = K().enabled.size();
    K().enabled.push_back(this);
}

void KitSprite::OnDisable() {
    if (enabledIndex_ == SIZE_MAX) return;
    auto& r = K().enabled;
    // The last sprite takes the freed slot: removing A from A, B, C leaves C, B, and C's index
    // becomes 0. If this sprite is last it is written onto itself, so the reset to SIZE_MAX must
    // come afterwards.
    r[enabledIndex_] = r.back();
    r[enabledIndex_]->enabledIndex_ = enabledIndex_;
    r.pop_back();
    enabledIndex_ = SIZE_MAX;
}

const std::vector<KitSprite*>& KitSprite::EnabledSprites() { return K().enabled; }

int KitSprite::SpriteIndex() const {
    // The fields are public and may be set directly, so changes are noticed here by comparison. A
    // failed lookup is cached too, as -1.
    if (cachedIndex_ == -2 || cachedFor_ != collection || cachedName_ != sprite) {
        cachedFor_ = collection;
        cachedName_ = sprite;
        cachedIndex_ = collection ? collection->Find(sprite) : -1;
    }
    return cachedIndex_;
}

void KitSprite::SetSprite(SpriteCollection* newCollection, const std::string& name) {
    collection = newCollection;
    sprite = name;
    SpriteIndex();
}

Bounds KitSprite::LocalBounds() const {
    const int index = SpriteIndex();
    Vec2 size{1, 1};
    if (collection && index >= 0) size = collection->sprites[static_cast<size_t>(index)].size;
    return {{0, 0, 0}, {size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, 0}};
}

Bounds KitSprite::WorldBounds() const {
    const Bounds local = LocalBounds();
    const Mat4 m = GetSceneObject()->LocalToWorld();
    const Vec3 e = local.extents;
    // Starts at a real corner, so the world origin is never drawn into the box.
    Bounds b{m.MultiplyPoint({-e.x, -e.y, 0}), {}};
    for (Vec3 corner : {Vec3{e.x, -e.y, 0}, Vec3{e.x, e.y, 0}, Vec3{-e.x, e.y, 0}}) b.Encapsulate(m.MultiplyPoint(corner));
    return b;
}

}  // namespace bs
