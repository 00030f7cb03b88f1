// Walks its object along the waypoints of the MovementPath (or SpriteMovementPath) on the same
// object at a constant speed: the position moves in straight lines, scale and rotation follow
// the share of each leg, and a sprite takes the flips and scale of the waypoint it heads for.
// Optional clips of the model's Animation play while walking and while standing.
#pragma once

#include <string>

#include "world/effects.h"
#include "world/movement_path.h"

class PathWalker : public ControlAnimationInAttachedModel {
    BS_COMPONENT(PathWalker, ControlAnimationInAttachedModel)
public:
    float walkSpeed = 1;        // world units per second
    bool loop = true;           // after the last waypoint, on to the first again
    bool walkOnStart = true;
    std::string walkClip;       // "" for none
    std::string idleClip;       // "" for none

    // Puts the object on waypoint `fromIndex` and walks on from there. A path of fewer than two
    // waypoints, no path or a speed of 0 or less is logged (scene, object and field) and leaves
    // the object standing (on the first waypoint, when there is one).
    void StartWalking(int fromIndex = 0);
    void StopWalking();
    bool IsWalking() const { return walking_; }
    // The waypoint the object heads for (or stands on once stopped).
    int TargetWaypoint() const { return target_; }

    ~PathWalker() override = default;
    void Start() override;
    void Update() override;

private:
    bool CanWalk(MovementPath*& path);
    void BeginLeg(MovementPath& path, int from);
    void ApplyLegProgress(MovementPath& path);
    void Arrive();
    std::string Location() const;

    bool walking_ = false;
    int from_ = 0;
    int target_ = 0;
    float legLength_ = 0;
    float legDone_ = 0;
};
