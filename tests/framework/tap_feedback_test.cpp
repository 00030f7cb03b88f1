/*
 * Runs pops and shakes on a bare scene object and checks that the change shows midway and that the
 * resting scale or position comes back exactly.
 */
#include <gtest/gtest.h>

#include "framework/tap_feedback.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

class TapFeedbackTest : public EngineTest {};

TEST_F(TapFeedbackTest, APopGrowsTheObjectAndPutsItsScaleBackExactly) {
    SceneObject* o = CreateSceneObject("piece");
    o->localScale = {0.3f, 0.3f, 1};
    RunFrames(1);
    TapFeedback::Pop(o);
    RunSeconds(TapFeedback::POP_SECONDS / 2);
    // Half way through, the scale must be over a tenth above its resting 0.3.
    EXPECT_GT(o->localScale.x, 0.33f);
    RunSeconds(TapFeedback::POP_SECONDS);
    EXPECT_EQ(o->localScale, Vec3(0.3f, 0.3f, 1));
}

TEST_F(TapFeedbackTest, AShakeMovesSidewaysOnlyAndEndsWhereItStarted) {
    SceneObject* o = CreateSceneObject("piece");
    o->localPosition = {0.5f, 0.2f, -0.1f};
    RunFrames(1);
    TapFeedback::Shake(o);
    float widest = 0;
    for (int i = 0; i < 10; ++i) {
        RunFrames(1);
        // The largest offset over ten frames counts, since a swing may be near its resting place
        // in a single frame.
        widest = std::max(widest, std::fabs(o->localPosition.x - 0.5f));
        EXPECT_FLOAT_EQ(o->localPosition.y, 0.2f);
    }
    EXPECT_GT(widest, 0.0f);
    RunSeconds(TapFeedback::SHAKE_SECONDS);
    EXPECT_EQ(o->localPosition, Vec3(0.5f, 0.2f, -0.1f));
}

TEST_F(TapFeedbackTest, ANewAnswerStartsFromTheRestingStateNotFromTheMiddleOfTheLast) {
    SceneObject* o = CreateSceneObject("piece");
    RunFrames(1);
    TapFeedback::Pop(o);
    RunFrames(3);
    TapFeedback::Pop(o);  // tapped again while it still pops
    RunSeconds(TapFeedback::POP_SECONDS + 0.1);
    // A second pop that took the grown scale as its resting one would not end at 1.
    EXPECT_EQ(o->localScale, Vec3(1, 1, 1));
    EXPECT_EQ(o->GetComponents<TapFeedback>().size(), 1u);
}

}  // namespace
