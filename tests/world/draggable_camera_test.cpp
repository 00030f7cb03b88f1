/*
 * Drives a draggable camera with synthetic mouse input and checks where it ends up and which touch
 * callbacks it receives. MakeCamera puts a touch screen and the camera on one object; once active,
 * the camera listens to that touch screen's events, and disabling it takes the handlers away
 * again. Drags go from press through move to release, one frame apart, and the camera's position
 * is compared afterwards.
 */
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"
#include "world/draggable_camera.h"

using namespace bs;

namespace {

// A scene's own camera, as the abstract cameras expect; it counts the taps it is told of.
class TestXYCamera : public DraggableXYCamera {
    BS_COMPONENT(TestXYCamera, DraggableXYCamera)
public:
    int taps = 0, touchDowns = 0, touchUps = 0;
    void OnTap(Vec3) override { ++taps; }
    void OnTouchDown(Vec3) override { ++touchDowns; }
    void OnTouchUp(Vec3) override { ++touchUps; }
};
BS_REGISTER_COMPONENT(TestXYCamera);
void TestXYCamera::DescribeFields(TypeBuilder<TestXYCamera>&) {}

// Cases fill this by position, the x pair before the y pair.
struct Limits {
    float xMin, xMax, yMin, yMax;
};

class DraggableCameraTest : public EngineTest {
protected:
    TestXYCamera* MakeCamera(Limits limits, bool dragEnabled = true) {
        SceneObject* o = CreateSceneObject("WorldCamera");
        // Kept inactive until touchScreen and the limits are set, so that the camera has both when
        // it is activated and starts listening.
        o->SetActive(false);
        auto* touch = o->AddComponent<TouchScreen>();
        auto* camera = o->AddComponent<TestXYCamera>();
        camera->touchScreen = touch;
        camera->xMin = limits.xMin;
        camera->xMax = limits.xMax;
        camera->yMin = limits.yMin;
        camera->yMax = limits.yMax;
        camera->isDragEnabled = dragEnabled;
        o->SetActive(true);
        RunFrames(1);
        return camera;
    }
    // A press, one move and a release, in screen pixels with the origin top left.
    void Drag(Vec2 from, Vec2 to) {
        null.input.MouseMove(from);
        null.input.MouseDown(from);
        RunFrames(1);
        null.input.MouseMove(to);
        RunFrames(1);
        null.input.MouseUp(to);
        RunFrames(1);
    }
};

TEST_F(DraggableCameraTest, DragsMoveAgainstTheFingerWithinTheLimits) {
    // In these cases 20 pixels are worth one world unit: 100 px to the right give -5 in x. Screen
    // y grows downwards while world y grows upwards, so a drag from 300 up to 200 lowers the
    // camera by 5. A limit cuts the result, as when -5 becomes -2 at xMin; with the minimum above
    // the maximum, xMin wins and x is 3.
    struct Case {
        const char* what;
        Limits limits;
        bool dragEnabled;
        Vec2 to;  // from (400, 300)
        Vec3 expected;
    } cases[] = {
        {"right by 100 px", {-10, 10, -10, 10}, true, {500, 300}, {-5, 0, 0}},
        {"left by 60 px", {-10, 10, -10, 10}, true, {340, 300}, {3, 0, 0}},
        {"up the screen by 100 px", {-10, 10, -10, 10}, true, {400, 200}, {0, -5, 0}},
        {"clamped at xMin", {-2, 10, -10, 10}, true, {500, 300}, {-2, 0, 0}},
        {"clamped at yMax", {-10, 10, -10, 1}, true, {400, 400}, {0, 1, 0}},
        {"default limits", {0, 0, 0, 0}, true, {520, 180}, {0, 0, 0}},
        {"minimum above maximum", {3, 1, -10, 10}, true, {500, 300}, {3, 0, 0}},
        {"drag switched off", {-10, 10, -10, 10}, false, {500, 300}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TestXYCamera* camera = MakeCamera(c.limits, c.dragEnabled);
        Drag({400, 300}, c.to);
        const Vec3 p = camera->GetSceneObject()->Position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.what;
        camera->GetSceneObject()->SetActive(false);  // the next case's camera alone listens
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DraggableCameraTest, TapsReachTheCameraAndDisablingUnsubscribes) {
    TestXYCamera* camera = MakeCamera({-10, 10, -10, 10});
    TouchScreen* touch = camera->touchScreen.get();
    EXPECT_EQ(touch->OnDragEvent.HandlerCount(), 1u);
    Tap({300, 300});
    EXPECT_EQ(camera->taps, 1);
    EXPECT_EQ(camera->touchDowns, 1);
    EXPECT_EQ(camera->touchUps, 1);
    EXPECT_NEAR(camera->GetSceneObject()->Position().x, 0, 1e-6f);

    camera->SetEnabled(false);
    EXPECT_EQ(touch->OnDragEvent.HandlerCount(), 0u);
    EXPECT_EQ(touch->OnTapEvent.HandlerCount(), 0u);
    EXPECT_EQ(touch->OnCanceledTapEvent.HandlerCount(), 0u);
    Tap({300, 300});
    EXPECT_EQ(camera->taps, 1);
    camera->SetEnabled(true);
    Tap({300, 300});
    // Enabling again must restore a single subscription: a doubled handler would take the count to
    // 3.
    EXPECT_EQ(camera->taps, 2);
}

}  // namespace
