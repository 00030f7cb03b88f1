// Recorded poses of one scene object: world position, local scale and local rotation, and for
// sprites the KitSprite's own scale and flips. A scene author records poses while arranging a
// scene; at run time the object jumps to one, picks one at random, or walks along them
// (PathWalker, path_walker.h).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"

class Waypoint {
    BS_RECORD(Waypoint)
    bs::Vec3 position;
    bs::Vec3 localScale{1, 1, 1};
    bs::Quat localRotation;

    Waypoint() = default;
    explicit Waypoint(const bs::SceneObject& transform) { Waypoint::PopulateFrom(transform); }
    Waypoint(const Waypoint&) = default;
    Waypoint& operator=(const Waypoint&) = default;
    virtual ~Waypoint() = default;

    // The same pose within a small tolerance (the sprite fields of a SpriteWaypoint take no part).
    virtual bool Equals(const Waypoint* obj) const;
    // Has no tolerance, so equal waypoints may hash differently: waypoints are never keys.
    virtual int32_t GetHashCode() const;
    virtual void PopulateFrom(const bs::SceneObject& transform);
    // Sets the world position, local scale and local rotation, in this order.
    virtual void CopyTo(bs::SceneObject& transform) const;
};

class SpriteWaypoint : public Waypoint {
    BS_RECORD(SpriteWaypoint)
    bs::Vec2 spriteScale{1, 1};
    bool isVFlip = false;
    bool isHFlip = false;

    SpriteWaypoint() = default;
    explicit SpriteWaypoint(const bs::SceneObject& transform) { SpriteWaypoint::PopulateFrom(transform); }

    bool Equals(const Waypoint* obj) const override;
    int32_t GetHashCode() const override;
    // The pose, then the KitSprite's scale and flips (logged, and only the pose, without one).
    void PopulateFrom(const bs::SceneObject& transform) override;
    void CopyTo(bs::SceneObject& transform) const override;
};

class MovementPath : public bs::Component {
    BS_COMPONENT(MovementPath, bs::Component)
public:
    std::vector<Waypoint> waypoints;

    virtual void AddWaypointFromCurrentTransform();
    // Index errors (and an empty path here) are the caller's: they assert.
    const Waypoint& GetRandomWaypoint() const;
    int GetNumWaypoints() const { return static_cast<int>(Count()); }
    const Waypoint& GetWaypoint(int waypointIndex) const { return At(CheckedIndex(waypointIndex)); }
    void TeleportToWaypoint(int waypointIndex);
    void DeleteWaypoint(int waypointIndex);
    // Name of the field the list lives in (for messages about it).
    virtual const char* WaypointsFieldName() const { return "waypoints"; }

protected:
    // The list the operations work on; a sprite path keeps sprite waypoints in a list of its own,
    // so that their sprite fields are saved with the scene.
    virtual size_t Count() const { return waypoints.size(); }
    virtual const Waypoint& At(size_t index) const { return waypoints[index]; }
    virtual void EraseAt(size_t index) { waypoints.erase(waypoints.begin() + static_cast<std::ptrdiff_t>(index)); }
    size_t CheckedIndex(int waypointIndex) const;
};

class SpriteMovementPath : public MovementPath {
    BS_COMPONENT(SpriteMovementPath, MovementPath)
public:
    std::vector<SpriteWaypoint> spriteWaypoints;

    void AddWaypointFromCurrentTransform() override;
    const char* WaypointsFieldName() const override { return "spriteWaypoints"; }

protected:
    size_t Count() const override { return spriteWaypoints.size(); }
    const Waypoint& At(size_t index) const override { return spriteWaypoints[index]; }
    void EraseAt(size_t index) override {
        spriteWaypoints.erase(spriteWaypoints.begin() + static_cast<std::ptrdiff_t>(index));
    }
};
