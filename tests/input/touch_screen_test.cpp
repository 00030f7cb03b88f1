/*
 * Checks how TouchScreen turns touches and mouse input into down, drag, up, tap and cancel events.
 * The tests feed the null input one step per frame, and a Recorder attached to the tracker notes
 * what was raised and in which order. Several run the same gesture over both paths, because touch
 * and mouse differ in their first step, in held input and in the drag flag; each such case takes a
 * tracker without history from Fresh. A press stays a tap until it leaves a circle of 10 pixels
 * around its start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "input/touch_screen.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

enum class Path { Touch, Mouse };
const char* Name(Path p) { return p == Path::Touch ? "touch" : "mouse"; }

// Records every event of a TouchScreen, with the drag flag as each handler saw it.
struct Recorder {
    // events, positions and draggingSeen grow together in Note, so one index means the same event
    // in all three. dragSteps and dragPositions have entries for drags only.
    std::vector<std::string> events;
    std::vector<Vec3> dragSteps, dragPositions, positions;
    std::vector<bool> draggingSeen;
    // The handlers keep the addresses of this recorder and of the tracker, so the recorder must
    // not be moved and must still exist whenever the tracker raises an event.
    void Attach(TouchScreen& ts) {
        ts.OnTouchDownEvent.Add([this, &ts](Vec3 p) { Note("down", p, ts); });
        ts.OnDragEvent.Add([this, &ts](Vec3 step, Vec3 p) {
            Note("drag", p, ts);
            dragSteps.push_back(step);
            dragPositions.push_back(p);
        });
        ts.OnTouchUpEvent.Add([this, &ts](Vec3 p) { Note("up", p, ts); });
        ts.OnTapEvent.Add([this, &ts](Vec3 p) { Note("tap", p, ts); });
        // A cancel carries no position; an empty one is noted to keep the lists in step.
        ts.OnCanceledTapEvent.Add([this, &ts] { Note("cancel", {}, ts); });
    }
    void Note(const char* what, Vec3 p, const TouchScreen& ts) {
        events.push_back(what);
        positions.push_back(p);
        draggingSeen.push_back(ts.bIsDragging);
    }
};

class TouchScreenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        touch = CreateSceneObject("Input")->AddComponent<TouchScreen>();
        rec.Attach(*touch);
        RunFrames(1);
    }
    // Pointer input in GUI pixels (top-left origin), one step per frame.
    void Down(Path path, Vec2 p) {
        if (path == Path::Touch) null.input.TouchDown(p);
        else {
            null.input.MouseMove(p);
            null.input.MouseDown(p);
        }
        RunFrames(1);
    }
    void Move(Path path, Vec2 p) {
        if (path == Path::Touch) null.input.TouchMove(p);
        else null.input.MouseMove(p);
        RunFrames(1);
    }
    void Up(Path path, Vec2 p) {
        if (path == Path::Touch) null.input.TouchUp(p);
        else null.input.MouseUp(p);
        RunFrames(1);
    }
    // A tracker of its own for one case of a table; the earlier one goes.
    TouchScreen* Fresh(Recorder& r) {
        // The old tracker goes before the next frame runs: its handlers hold the recorder of the
        // earlier case, and it would follow the same pointer as the new one.
        Destroy(touch->GetSceneObject());
        touch = CreateSceneObject("Case")->AddComponent<TouchScreen>();
        r.Attach(*touch);
        // A frame without input, so that the new tracker is running before the first press.
        RunFrames(1);
        return touch;
    }
    // Input positions have the origin bottom left: y flips on the 640-pixel-high screen.
    static Vec3 In(Vec2 p) { return {p.x, 640 - p.y, 0}; }

    TouchScreen* touch = nullptr;
    Recorder rec;
};

using Events = std::vector<std::string>;

TEST_F(TouchScreenTest, PressWithoutMovingIsATapOnBothPaths) {
    for (Path path : {Path::Touch, Path::Mouse}) {
        Recorder r;
        TouchScreen* ts = Fresh(r);
        Down(path, {100, 200});
        Up(path, {100, 200});
        EXPECT_EQ(r.events, (Events{"down", "up", "tap"})) << Name(path);
        // The last position is that of the tap, in input coordinates: GUI (100, 200) becomes (100,
        // 440).
        EXPECT_EQ(r.positions.back(), In({100, 200})) << Name(path);
        EXPECT_FALSE(ts->bIsDragging);
    }
}

TEST_F(TouchScreenTest, MovingExactlyTheToleranceIsStillATap) {
    struct Case {
        Path path;
        float distance;
        Events expected;
    };
    const Case cases[] = {
        {Path::Touch, 10, {"down", "up", "tap"}},
        {Path::Touch, 10.5f, {"down", "drag", "up", "drag"}},
        {Path::Mouse, 10, {"down", "up", "tap"}},
        // A held mouse steps every frame: once when it leaves the circle, once at the release.
        {Path::Mouse, 10.5f, {"down", "drag", "up", "drag"}},
    };
    for (const auto& c : cases) {
        Recorder r;
        Fresh(r);
        Down(c.path, {100, 100});
        // The factors 0.6 and 0.8 make the shift exactly as long as distance: 10 gives (6, 8), on
        // the circle, and 10.5 gives (6.3, 8.4), just outside it.
        Move(c.path, {100 + c.distance * 0.6f, 100 + c.distance * 0.8f});
        // Released on the same spot, and still a drag gets one more step after the up.
        Up(c.path, {100 + c.distance * 0.6f, 100 + c.distance * 0.8f});
        EXPECT_EQ(r.events, c.expected) << Name(c.path) << " " << c.distance;
    }
}

// A touch measures each step from its last position, also inside the circle: 114 - 106 = 8, and
// the first 6 pixels are never reported. The mouse measures its first step from the press: 114 -
// 100 = 14.
TEST_F(TouchScreenTest, FirstDragStepSwallowsTheCircleForTouchesOnly) {
    const std::pair<Path, float> cases[] = {{Path::Touch, 8}, {Path::Mouse, 14}};
    for (const auto& [path, firstStep] : cases) {
        Recorder r;
        TouchScreen* ts = Fresh(r);
        Down(path, {100, 300});
        Move(path, {106, 300});  // inside the 10-pixel circle
        EXPECT_TRUE(r.dragSteps.empty()) << Name(path);
        EXPECT_FALSE(ts->bIsDragging);
        Move(path, {114, 300});  // out of it
        ASSERT_EQ(r.dragSteps.size(), 1u) << Name(path);
        EXPECT_EQ(r.dragSteps[0], (Vec3{firstStep, 0, 0})) << Name(path);
        EXPECT_EQ(r.dragPositions[0], In({114, 300}));
        EXPECT_TRUE(ts->bIsDragging);
        Move(path, {120, 310});
        ASSERT_EQ(r.dragSteps.size(), 2u);
        EXPECT_EQ(r.dragSteps[1], (Vec3{6, -10, 0})) << Name(path);  // y up
        Up(path, {125, 310});
        // The release reports the way since the last move, from x 120 to 125.
        EXPECT_EQ(r.dragSteps.back(), (Vec3{5, 0, 0})) << Name(path);
        EXPECT_FALSE(ts->bIsDragging);
    }
}

TEST_F(TouchScreenTest, HeldTouchStepsOnlyWhenMovedHeldMouseEveryFrame) {
    // The mouse gives one step for the move and one for each of the three still frames, 4 in all;
    // the touch gives the move alone.
    const std::pair<Path, size_t> cases[] = {{Path::Touch, 1}, {Path::Mouse, 4}};
    for (const auto& [path, steps] : cases) {
        Recorder r;
        Fresh(r);
        Down(path, {100, 100});
        Move(path, {150, 100});
        RunFrames(3);  // held still
        ASSERT_EQ(r.dragSteps.size(), steps) << Name(path);
        // Starts at 1 because step 0 is the move itself; the still frames must report a step of
        // zero.
        for (size_t i = 1; i < steps; ++i) EXPECT_EQ(r.dragSteps[i], Vec3{}) << Name(path);
        Up(path, {150, 100});
    }
}

TEST_F(TouchScreenTest, DragFlagAtTheLastStepDiffersBetweenPaths) {
    // Touch: already cleared at the last step. Mouse: still set during it, cleared after.
    const std::pair<Path, bool> cases[] = {{Path::Touch, false}, {Path::Mouse, true}};
    for (const auto& [path, draggingAtLastStep] : cases) {
        Recorder r;
        TouchScreen* ts = Fresh(r);
        Down(path, {100, 100});
        Move(path, {150, 100});
        Up(path, {160, 100});
        // Ends the test if the last event is no drag, since the checks below take the up to be the
        // one before it.
        ASSERT_EQ(r.events.back(), "drag") << Name(path);
        EXPECT_EQ(r.draggingSeen.back(), draggingAtLastStep) << Name(path);
        EXPECT_EQ(r.events[r.events.size() - 2], "up");
        EXPECT_TRUE(r.draggingSeen[r.events.size() - 2]) << Name(path) << ": touch up comes first";
        EXPECT_FALSE(ts->bIsDragging);
    }
}

// The second finger goes down, moves 100 pixels and lifts while the first is held. None of it may
// raise an event or turn the first finger's press into a drag.
TEST_F(TouchScreenTest, OnlyTheFirstFingerIsFollowed) {
    null.input.TouchDown({100, 100}, 0);
    RunFrames(1);
    null.input.TouchDown({400, 400}, 1);
    RunFrames(1);
    null.input.TouchMove({500, 400}, 1);
    RunFrames(1);
    null.input.TouchUp({500, 400}, 1);
    RunFrames(1);
    EXPECT_EQ(rec.events, (Events{"down"}));
    null.input.TouchUp({100, 100}, 0);
    RunFrames(1);
    EXPECT_EQ(rec.events, (Events{"down", "up", "tap"}));
    EXPECT_EQ(rec.positions.back(), In({100, 100}));
}

// A cancel ends the drag without the up and the last step that a release would bring.
TEST_F(TouchScreenTest, CancelledTouchRaisesNoTapAndNoTouchUp) {
    Down(Path::Touch, {100, 100});
    Move(Path::Touch, {200, 100});
    EXPECT_TRUE(touch->bIsDragging);
    null.input.TouchCancel({200, 100});
    RunFrames(1);
    EXPECT_EQ(rec.events, (Events{"down", "drag", "cancel"}));
    EXPECT_FALSE(touch->bIsDragging);
    // Later frames must add nothing, neither a late up nor another step.
    RunFrames(2);
    EXPECT_EQ(rec.events.size(), 3u);
}

TEST_F(TouchScreenTest, HandlersRunInOrderAddedAndCanBeRemoved) {
    std::vector<int> calls;
    const EventToken first = touch->OnTapEvent.Add([&](Vec3) { calls.push_back(1); });
    touch->OnTapEvent.Add([&](Vec3) { calls.push_back(2); });
    Tap({100, 100});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // The token takes out its own handler alone, so the second one goes on being called.
    touch->OnTapEvent.Remove(first);
    touch->OnTapEvent.Remove(first);  // twice is harmless
    Tap({100, 100});
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(TouchScreenTest, ToleranceIsValidatedAtCreation) {
    for (float tolerance : {0.0f, -1.0f}) {
        log.Clear();
        SceneObject* o = CreateSceneObject("Tracker");
        // The object is inactive while the component is added, so that the tolerance can be set
        // before activation checks it. Zero is refused like a negative value.
        o->SetActive(false);
        o->AddComponent<TouchScreen>()->tapTolerancePixels = tolerance;
        o->SetActive(true);
        ASSERT_EQ(log.Errors().size(), 1u) << tolerance;
        EXPECT_NE(log.Errors()[0].find("tapTolerancePixels is "), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("in TouchScreen on object Tracker"), std::string::npos) << log.Errors()[0];
    }
    // The error of the last round would otherwise count against the default tolerance, which must
    // pass.
    log.Clear();
    CreateSceneObject("Fine")->AddComponent<TouchScreen>();
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
