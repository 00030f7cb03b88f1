/*
 * Checks recording poses as waypoints, restoring them, and walking an object along them. A path
 * component takes waypoints from its object's current transform, so the tests move the object,
 * record, move it again and then teleport or walk. The sprite versions also record the flips and
 * scale of the picture. PathWalker reads the path on the same object, starts on the first waypoint
 * and moves at a constant speed, and problems in its set-up end in one logged error and an object
 * that stands still.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/scene.h"
#include "engine/render/animation.h"
#include "engine/render/kit_sprite.h"
#include "tests/support/engine_fixture.h"
#include "world/movement_path.h"
#include "world/path_walker.h"

using namespace bs;

namespace {

// Compares component by component, so a failure shows which axis is off.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class MovementPathTest : public EngineTest {};

TEST_F(MovementPathTest, TeleportingBackRestoresTheRecordedPose) {
    SceneObject* parent = CreateSceneObject("parent");
    parent->localPosition = {1, 2, 0};
    SceneObject* o = CreateSceneObject("bug");
    o->SetParent(parent);
    // Set after the parent, so this is a world position and the local one is (2, -3, 2). Mixing up
    // the two when recording or restoring would miss by the parent's offset.
    o->SetPosition({3, -1, 2});
    o->localScale = {2, 0.5f, 1};
    o->localEulerAngles = {10, 20, 30};
    auto* path = o->AddComponent<MovementPath>();
    path->AddWaypointFromCurrentTransform();

    // Every part of the pose is changed, so that a part which is not restored shows up.
    o->SetPosition({0, 0, 0});
    o->localScale = {1, 1, 1};
    o->localEulerAngles = {0, 0, 0};
    path->TeleportToWaypoint(0);
    ExpectNear(o->Position(), {3, -1, 2});
    ExpectNear(o->localScale, {2, 0.5f, 1});
    ExpectNear(o->localEulerAngles, {10, 20, 30});
}

TEST_F(MovementPathTest, EqualityHasASmallTolerance) {
    Waypoint base;
    base.position = {1, 2, 3};
    base.localRotation = Quat::FromEuler({0, 0, 40});
    // The tolerance lies between 1e-6 and 1e-4 for position and scale. A negated quaternion
    // describes the same turn yet counts as different, since the numbers are compared and not the
    // turn.
    struct Case {
        const char* what;
        Vec3 positionShift, scaleShift;
        bool negateRotation;
        bool equal;
    } cases[] = {
        {"same", {}, {}, false, true},
        {"position by 1e-6", {1e-6f, 0, 0}, {}, false, true},
        {"position by 1e-4", {0, 1e-4f, 0}, {}, false, false},
        {"scale by 1e-6", {}, {0, 0, 1e-6f}, false, true},
        {"scale by 1e-4", {}, {1e-4f, 0, 0}, false, false},
        {"negated rotation", {}, {}, true, false},
    };
    for (const Case& c : cases) {
        Waypoint other = base;
        other.position += c.positionShift;
        other.localScale += c.scaleShift;
        if (c.negateRotation) other.localRotation = -other.localRotation;
        EXPECT_EQ(base.Equals(&other), c.equal) << c.what;
        // Equality must hold in both directions.
        EXPECT_EQ(other.Equals(&base), c.equal) << c.what;
    }
    // Null is a valid argument and is never equal.
    EXPECT_FALSE(base.Equals(nullptr));
    Waypoint copy = base;
    EXPECT_EQ(copy.GetHashCode(), base.GetHashCode());
    copy.position.x += 0.5f;
    EXPECT_NE(copy.GetHashCode(), base.GetHashCode());
}

TEST_F(MovementPathTest, SpriteWaypointsRestoreFlipsAndScale) {
    SceneObject* o = CreateSceneObject("bug");
    auto* sprite = o->AddComponent<KitSprite>();
    sprite->scale = {0.5f, 2};
    sprite->flipX = true;
    auto* path = o->AddComponent<SpriteMovementPath>();
    path->AddWaypointFromCurrentTransform();
    // Changed between the two recordings: the first waypoint has flipX alone, the second has both
    // flips.
    sprite->flipY = true;
    path->AddWaypointFromCurrentTransform();
    ASSERT_EQ(path->GetNumWaypoints(), 2);
    // Sprite waypoints live in their own list, which GetNumWaypoints counts, and the base class's
    // list stays empty.
    EXPECT_TRUE(path->waypoints.empty());

    sprite->scale = {1, 1};
    // Reset so that the values checked next can come from the waypoint alone.
    sprite->flipX = sprite->flipY = false;
    path->TeleportToWaypoint(0);
    EXPECT_EQ(sprite->scale, Vec2(0.5f, 2));
    EXPECT_TRUE(sprite->flipX);
    EXPECT_FALSE(sprite->flipY);
    path->TeleportToWaypoint(1);
    EXPECT_TRUE(sprite->flipY);

    path->DeleteWaypoint(0);
    ASSERT_EQ(path->GetNumWaypoints(), 1);
    // Deleting moves the later waypoints down, so index 0 now holds the second recording, the one
    // with the vertical flip.
    EXPECT_TRUE(path->spriteWaypoints[0].isVFlip);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MovementPathTest, SpriteWaypointWithoutASpriteKeepsThePoseAndLogs) {
    SceneObject* o = CreateSceneObject("plain");
    o->SetPosition({4, 5, 0});
    // Without a KitSprite the position is still recorded, and one error names the object.
    SpriteWaypoint w(*o);
    ExpectNear(w.position, {4, 5, 0});
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("plain"), std::string::npos);
    o->SetPosition({0, 0, 0});
    // Copying back also needs a sprite: the position is restored all the same, and a second error
    // is logged.
    w.CopyTo(*o);
    ExpectNear(o->Position(), {4, 5, 0});
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(MovementPathTest, RandomWaypointsComeFromThePath) {
    SceneObject* o = CreateSceneObject("o");
    auto* path = o->AddComponent<MovementPath>();
    for (float x : {0.0f, 1.0f, 2.0f}) {
        o->SetPosition({x, 0, 0});
        path->AddWaypointFromCurrentTransform();
    }
    std::set<float> seen;
    // With 200 draws from three waypoints, missing one by chance is practically impossible if the
    // draws are even. The set comparison would also show a position that is not on the path.
    for (int i = 0; i < 200; ++i) seen.insert(path->GetRandomWaypoint().position.x);
    EXPECT_EQ(seen, (std::set<float>{0, 1, 2}));
}

// ---- Walking ------------------------------------------------------------------------------

class PathWalkerTest : public EngineTest {
protected:
    // Records the points by moving the object through them, then puts it at (9, 9, 9), so that a
    // test can tell whether the walker took it to the first waypoint. With no points it stays
    // there.
    SceneObject* MakeWalker(std::initializer_list<Vec3> points, float speed, bool loop) {
        SceneObject* o = CreateSceneObject("Ladybug");
        auto* path = o->AddComponent<MovementPath>();
        for (Vec3 p : points) {
            o->SetPosition(p);
            path->AddWaypointFromCurrentTransform();
        }
        o->SetPosition({9, 9, 9});
        walker = o->AddComponent<PathWalker>();
        walker->walkSpeed = speed;
        walker->loop = loop;
        return o;
    }
    // Points to the walker made last, and each call of MakeWalker replaces it. The object in the
    // scene owns the component.
    PathWalker* walker = nullptr;
};

TEST_F(PathWalkerTest, WalksAtItsSpeedAndStopsAtTheEnd) {
    // The path is 3 + 4 = 7 units long, which takes 3.5 s at speed 2.
    SceneObject* o = MakeWalker({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, 2, false);
    RunFrames(1);  // starts on the first waypoint; the first frame has no time
    ExpectNear(o->Position(), {0, 0, 0});
    RunFrames(60);  // one second
    ExpectNear(o->Position(), {2, 0, 0});
    // Two seconds make 4 units: 3 to the corner and 1 up. The distance left over at the corner is
    // carried on, so no time is lost there.
    RunFrames(60);  // the corner is passed half a second ago
    ExpectNear(o->Position(), {3, 1, 0});
    EXPECT_TRUE(walker->IsWalking());
    // Four seconds in all, past the 3.5 s needed, and the object rests exactly on the last
    // waypoint.
    RunFrames(120);
    ExpectNear(o->Position(), {3, 4, 0});
    EXPECT_FALSE(walker->IsWalking());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PathWalkerTest, ALoopWalksBackToTheFirstWaypoint) {
    SceneObject* o = MakeWalker({{0, 0, 0}, {1, 0, 0}}, 1, true);
    // 90 frames at speed 1 make 1.5 units: 1 to the end and 0.5 back, with waypoint 0 as the
    // target again.
    RunFrames(1 + 90);  // there and half the way back
    ExpectNear(o->Position(), {0.5f, 0, 0});
    EXPECT_EQ(walker->TargetWaypoint(), 0);
    EXPECT_TRUE(walker->IsWalking());
}

TEST_F(PathWalkerTest, TooFewWaypointsOrNoSpeedAreLoggedOnce) {
    struct Case {
        std::initializer_list<Vec3> points;
        float speed;
        const char* fragment;
        // A lone waypoint or a zero speed still puts the object on the first waypoint. With an
        // empty path it stays where it was.
        Vec3 standsAt;
    } cases[] = {
        {{{1, 2, 0}}, 1, "field waypoints of MovementPath has 1 waypoint(s)", {1, 2, 0}},
        {{}, 1, "field waypoints of MovementPath has 0 waypoint(s)", {9, 9, 9}},
        {{{0, 0, 0}, {1, 0, 0}}, 0, "field walkSpeed", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        log.Clear();
        SceneObject* o = MakeWalker(c.points, c.speed, true);
        // Thirty frames would show an error repeated every frame. The walkers of earlier cases are
        // still in the scene, so the count of one means that they stay quiet as well.
        RunFrames(30);
        ASSERT_EQ(log.Errors().size(), 1u) << c.fragment;
        const std::string line = log.Errors()[0];
        EXPECT_NE(line.find(c.fragment), std::string::npos) << line;
        EXPECT_NE(line.find("object Ladybug in scene"), std::string::npos) << line;
        EXPECT_FALSE(walker->IsWalking());
        ExpectNear(o->Position(), c.standsAt);
    }
}

TEST_F(PathWalkerTest, SpritePathTurnsTheSpriteAndPlaysTheWalkClip) {
    SceneObject* o = CreateSceneObject("Ladybug");
    auto* sprite = o->AddComponent<KitSprite>();
    auto* path = o->AddComponent<SpriteMovementPath>();
    path->AddWaypointFromCurrentTransform();
    o->SetPosition({-2, 0, 0});
    sprite->flipX = true;
    path->AddWaypointFromCurrentTransform();
    // Cleared after recording, so that a flip seen later must come from the walker.
    sprite->flipX = false;
    auto* animation = o->AddComponent<Animation>();
    AnimationClip walk;
    walk.name = "walk";
    walk.spriteFrames = {"ladybug_1", "ladybug_2"};
    AnimationClip idle;
    idle.name = "idle";
    idle.spriteFrames = {"ladybug_1"};
    animation->clips = {walk, idle};
    auto* w = o->AddComponent<PathWalker>();
    w->walkClip = "walk";
    w->idleClip = "idle";
    // A path that does not loop has an end, and reaching it is what switches from the walk clip to
    // the idle clip.
    w->loop = false;

    RunFrames(2);
    EXPECT_TRUE(sprite->flipX);  // heading for the waypoint recorded flipped
    EXPECT_TRUE(animation->IsPlaying("walk"));
    // Long enough for the 2 units at the default walkSpeed.
    RunSeconds(3);
    ExpectNear(o->Position(), {-2, 0, 0});
    EXPECT_TRUE(animation->IsPlaying("idle"));
    EXPECT_FALSE(animation->IsPlaying("walk"));
}

}  // namespace
