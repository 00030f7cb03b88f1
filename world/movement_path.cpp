/*
 * Records placements of a scene object as waypoints and puts them back later. PopulateFrom and
 * CopyTo mirror each other, and the sprite versions run the base step first, then handle the scale
 * and flips of the KitSprite. Adding is done by each path class on its own list, while teleporting
 * and deleting check the index and then go through At and EraseAt.
 */
#include "world/movement_path.h"

#include <cassert>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/render/kit_sprite.h"

using namespace bs;

BS_REGISTER_RECORD(Waypoint)
void Waypoint::DescribeFields(RecordBuilder<Waypoint>& r) {
    r.Field("position", &Waypoint::position);
    r.Field("localScale", &Waypoint::localScale);
    r.Field("localRotation", &Waypoint::localRotation);
}

BS_REGISTER_RECORD(SpriteWaypoint)
void SpriteWaypoint::DescribeFields(RecordBuilder<SpriteWaypoint>& r) {
    // A pointer to an inherited member has the base class in its type, so the value type is
    // spelled out here instead of being left to deduction.
    r.Field<Vec3>("position", &SpriteWaypoint::position);
    r.Field<Vec3>("localScale", &SpriteWaypoint::localScale);
    r.Field<Quat>("localRotation", &SpriteWaypoint::localRotation);
    r.Field("spriteScale", &SpriteWaypoint::spriteScale);
    r.Field("isVFlip", &SpriteWaypoint::isVFlip);
    r.Field("isHFlip", &SpriteWaypoint::isHFlip);
}

namespace {
// 1e-5 squared, as a float.
constexpr float kSqrTolerance = 9.9999994e-11f;

// A float hashes as its bit pattern, with both zeros alike.
int32_t HashOf(float f) {
    if (f == 0) return 0;
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
// The shifts keep equal components from cancelling out: without them a vector with x = y would
// hash to that of z alone.
int32_t HashOf(Vec3 v) { return HashOf(v.x) ^ (HashOf(v.y) << 2) ^ (HashOf(v.z) >> 2); }
int32_t HashOf(Quat q) { return HashOf(q.x) ^ (HashOf(q.y) << 2) ^ (HashOf(q.z) >> 2) ^ (HashOf(q.w) >> 1); }
}  // namespace

// Position and scale match when they differ by less than 1e-5 in length, compared squared to avoid
// a root: a gap of 2e-5 gives 4e-10 and fails. For unit quaternions a dot product near 1 means
// nearly the same rotation. Null equals nothing.
bool Waypoint::Equals(const Waypoint* obj) const {
    if (!obj) return false;
    return (obj->position - position).SqrMagnitude() < kSqrTolerance &&
           (obj->localScale - localScale).SqrMagnitude() < kSqrTolerance && Dot(obj->localRotation, localRotation) > 0.999999f;
}

int32_t Waypoint::GetHashCode() const { return HashOf(position) ^ HashOf(localScale) ^ HashOf(localRotation); }

// Must stay paired with CopyTo: Position with SetPosition, and the local scale and angles with the
// same local fields. Changing one side alone would shift the object when a waypoint is taken and
// put back.
void Waypoint::PopulateFrom(const SceneObject& transform) {
    position = transform.Position();
    localScale = transform.localScale;
    localRotation = Quat::FromEuler(transform.localEulerAngles);
}

void Waypoint::CopyTo(SceneObject& transform) const {
    transform.SetPosition(position);
    transform.localScale = localScale;
    transform.localEulerAngles = localRotation.ToEuler();
}

// Compares the placement only. Waypoints that differ just in sprite scale or flips count as equal,
// and the hash leaves those fields out as well.
bool SpriteWaypoint::Equals(const Waypoint* obj) const { return Waypoint::Equals(obj); }
int32_t SpriteWaypoint::GetHashCode() const { return Waypoint::GetHashCode(); }

void SpriteWaypoint::PopulateFrom(const SceneObject& transform) {
    Waypoint::PopulateFrom(transform);
    const auto* sprite = transform.GetComponent<KitSprite>();
    // The placement is already stored at this point; without a KitSprite the sprite fields keep
    // the values they had.
    if (!sprite) {
        Log::Error("SpriteWaypoint can be populated only from a scene object with a KitSprite, and " + transform.name + " has none");
        return;
    }
    spriteScale = sprite->scale;
    // A vertical flip mirrors along y and a horizontal one along x, so V goes with flipY and H
    // with flipX, here and in CopyTo.
    isVFlip = sprite->flipY;
    isHFlip = sprite->flipX;
}

void SpriteWaypoint::CopyTo(SceneObject& transform) const {
    Waypoint::CopyTo(transform);
    auto* sprite = transform.GetComponent<KitSprite>();
    // The object has already been moved by now, so a missing KitSprite loses only the scale and
    // flips.
    if (!sprite) {
        Log::Error("SpriteWaypoint can be copied only into a scene object with a KitSprite, and " + transform.name + " has none");
        return;
    }
    sprite->scale = spriteScale;
    sprite->flipY = isVFlip;
    sprite->flipX = isHFlip;
}

BS_REGISTER_COMPONENT(MovementPath);
void MovementPath::DescribeFields(TypeBuilder<MovementPath>& t) { t.Field("waypoints", &MovementPath::waypoints); }

BS_REGISTER_COMPONENT(SpriteMovementPath);
void SpriteMovementPath::DescribeFields(TypeBuilder<SpriteMovementPath>& t) {
    t.Field("spriteWaypoints", &SpriteMovementPath::spriteWaypoints);
}

size_t MovementPath::CheckedIndex(int waypointIndex) const {
    // The sign is tested before the cast, because -1 turned into size_t would be a huge number.
    assert(waypointIndex >= 0 && static_cast<size_t>(waypointIndex) < Count() && "waypoint index out of range");
    return static_cast<size_t>(waypointIndex);
}

void MovementPath::AddWaypointFromCurrentTransform() { waypoints.emplace_back(*GetSceneObject()); }

void SpriteMovementPath::AddWaypointFromCurrentTransform() { spriteWaypoints.emplace_back(*GetSceneObject()); }

// The path must not be empty. The result is a reference, so copy the waypoint if the path may be
// changed while it is in use.
const Waypoint& MovementPath::GetRandomWaypoint() const {
    assert(Count() > 0 && "a random waypoint of an empty path");
    // The index must be below Count(), so this relies on the integer Range leaving out its upper
    // end: with 3 waypoints it draws 0, 1 or 2.
    return At(static_cast<size_t>(Random::Range(0, static_cast<int>(Count()))));
}

// Goes through CopyTo, so scale and rotation are set along with the position, in one step and
// without any movement between.
void MovementPath::TeleportToWaypoint(int waypointIndex) { At(CheckedIndex(waypointIndex)).CopyTo(*GetSceneObject()); }

void MovementPath::DeleteWaypoint(int waypointIndex) { EraseAt(CheckedIndex(waypointIndex)); }
