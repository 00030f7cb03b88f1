/*
 * Moves an object along its recorded waypoints by spending a distance budget each frame.
 * StartWalking checks the path, puts the object on a waypoint and has BeginLeg set up the first
 * leg; Update then advances legDone_, and ApplyLegProgress turns it into a pose. The leg state
 * (from_, target_, legLength_, legDone_) means something only after BeginLeg has run, and walking_
 * keeps Update from using it before that.
 */
#include "world/path_walker.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/wake.h"

using namespace bs;

BS_REGISTER_COMPONENT(PathWalker);
void PathWalker::DescribeFields(TypeBuilder<PathWalker>& t) {
    t.Field("walkSpeed", &PathWalker::walkSpeed);
    t.Field("loop", &PathWalker::loop);
    t.Field("walkOnStart", &PathWalker::walkOnStart);
    t.Field("walkClip", &PathWalker::walkClip);
    t.Field("idleClip", &PathWalker::idleClip);
}

std::string PathWalker::Location() const {
    return "PathWalker on object " + ObjectName() + " in scene " + SceneManager::ActiveSceneName();
}

void PathWalker::Start() {
    if (walkOnStart) StartWalking(0);
}

bool PathWalker::CanWalk(MovementPath*& path) {
    path = GetComponent<MovementPath>();
    if (!path) {
        Log::Error(Location() + " needs a MovementPath on the same object");
        return false;
    }
    if (path->GetNumWaypoints() < 2) {
        Log::Error(Location() + ": field " + path->WaypointsFieldName() + " of " + path->GetType().name + " has " +
                   std::to_string(path->GetNumWaypoints()) + " waypoint(s); a walk needs at least 2");
        if (path->GetNumWaypoints() == 1) path->TeleportToWaypoint(0);
        return false;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative speeds.
    if (!(walkSpeed > 0)) {
        Log::Error(Location() + ": field walkSpeed is " + std::to_string(walkSpeed) + "; it must be above 0");
        path->TeleportToWaypoint(0);
        return false;
    }
    return true;
}

void PathWalker::StartWalking(int fromIndex) {
    // Cleared first, so a refused start also ends a walk already under way.
    walking_ = false;
    MovementPath* path = nullptr;
    if (!CanWalk(path)) {
        if (!idleClip.empty()) SwitchToAnimation(idleClip);
        return;
    }
    // Out-of-range starts are pulled in: with 4 waypoints, -3 becomes 0 and 9 becomes 3.
    from_ = std::clamp(fromIndex, 0, path->GetNumWaypoints() - 1);
    path->TeleportToWaypoint(from_);
    walking_ = true;
    BeginLeg(*path, from_);
    if (!walkClip.empty()) SwitchToAnimation(walkClip);
}

void PathWalker::StopWalking() {
    walking_ = false;
    if (!idleClip.empty()) SwitchToAnimation(idleClip);
}

void PathWalker::BeginLeg(MovementPath& path, int from) {
    const int count = path.GetNumWaypoints();
    from_ = from;
    // Wraps after the last waypoint: with 3 waypoints, 0 leads to 1 and 2 leads to 0.
    target_ = from + 1 < count ? from + 1 : 0;
    legLength_ = (path.GetWaypoint(target_).position - path.GetWaypoint(from_).position).Magnitude();
    legDone_ = 0;
    // A sprite turns to face where it goes before it walks there.
    if (auto* sprite = dynamic_cast<const SpriteWaypoint*>(&path.GetWaypoint(target_))) {
        if (auto* s = GetComponent<KitSprite>()) {
            s->scale = sprite->spriteScale;
            s->flipX = sprite->isHFlip;
            s->flipY = sprite->isVFlip;
        }
    }
}

void PathWalker::ApplyLegProgress(MovementPath& path) {
    const Waypoint& a = path.GetWaypoint(from_);
    const Waypoint& b = path.GetWaypoint(target_);
    // A leg of length 4 with 1 done gives 0.25. A leg of no length gives 1, which avoids dividing
    // by zero and applies the target's scale and rotation at once.
    const float u = legLength_ > 0 ? std::min(legDone_ / legLength_, 1.0f) : 1.0f;
    SceneObject* o = GetSceneObject();
    o->SetPosition(a.position + (b.position - a.position) * u);
    o->localScale = a.localScale + (b.localScale - a.localScale) * u;
    o->localEulerAngles = Slerp(a.localRotation, b.localRotation, u).ToEuler();
}

void PathWalker::Update() {
    if (!walking_) return;
    MovementPath* path = GetComponent<MovementPath>();
    // Both indices are tested before use because GetWaypoint asserts on a bad one.
    if (!path || path->GetNumWaypoints() < 2 || target_ >= path->GetNumWaypoints() || from_ >= path->GetNumWaypoints()) {
        // The path changed under the walk: start again from its beginning (or report why not).
        StartWalking(0);
        return;
    }
    Wake::Animating();
    // Distance left over from one leg carries into the next: speed 2 over 0.5 s gives 1 unit, so
    // with 0.4 left on this leg, 0.6 goes to the following one.
    float budget = walkSpeed * Time::deltaTime();
    // Legs of no length take no time, but a lap of them must not keep this loop going.
    for (int legs = 0; legs <= path->GetNumWaypoints() && walking_; ++legs) {
        const float left = legLength_ - legDone_;
        if (budget < left) {
            legDone_ += budget;
            ApplyLegProgress(*path);
            return;
        }
        budget -= left;
        legDone_ = legLength_;
        ApplyLegProgress(*path);
        // Must come before BeginLeg, which would wrap to waypoint 0.
        if (target_ == path->GetNumWaypoints() - 1 && !loop) {
            Arrive();
            return;
        }
        BeginLeg(*path, target_);
    }
}

void PathWalker::Arrive() {
    // Both indices now name the waypoint the object stands on.
    from_ = target_;
    StopWalking();
}
