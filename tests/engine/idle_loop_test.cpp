// The idling frame loop on the virtual clock with `sleeps` on: the clock jumps as the real one
// sleeps, to the wake time or to the moment the test's input comes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

// Records the engine time of each of its updates and of each key it saw; animates on request.
class Watcher : public Component {
    BS_COMPONENT(Watcher, Component)
public:
    std::vector<double> updates, keys, resumed;
    int animateFrames = 0;
    double wakeIn = -1;
    void Update() override {
        updates.push_back(Time::time());
        if (Input::GetKeyDown(Key::Space)) keys.push_back(Time::time());
        if (animateFrames > 0) {
            --animateFrames;
            Wake::Animating();
        }
        if (wakeIn >= 0) {
            Wake::In(wakeIn);
            wakeIn = -1;
        }
    }
    Routine WaitThenRecord(float seconds) {
        co_await WaitForSeconds(seconds);
        resumed.push_back(Time::time());
    }
};
BS_REGISTER_COMPONENT(Watcher);
void Watcher::DescribeFields(TypeBuilder<Watcher>&) {}

// Shows the whole seconds gone by and asks for a frame at the next one, as the timer display does.
class Ticker : public Component {
    BS_COMPONENT(Ticker, Component)
public:
    std::string shown;
    void OnGUI() override {
        shown = std::to_string(static_cast<int>(std::floor(Time::time())));
        Wake::At(std::floor(Time::time()) + 1);
        GUI::Label({10, 10, 200, 40}, shown);
    }
};
BS_REGISTER_COMPONENT(Ticker);
void Ticker::DescribeFields(TypeBuilder<Ticker>&) {}

class IdleLoopTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        w = CreateSceneObject("watcher")->AddComponent<Watcher>();
        RunFrames(3);  // started, the picture settled
        null.clock.sleeps = true;
        w->updates.clear();
    }
    Watcher* w = nullptr;
};

TEST_F(IdleLoopTest, AStillSceneSleepsAndAKeyAfterALongIdleIsSeenInTheFirstFrame) {
    RunFrames(1);
    EXPECT_TRUE(Engine::LastFrameSlept());
    const double idleFrom = null.clock.Now();
    null.clock.inputAt = idleFrom + 600;  // ten minutes later the child presses a key
    RunFrames(1);                         // the last frame before: it ends in a sleep until then
    ASSERT_DOUBLE_EQ(null.clock.Now(), idleFrom + 600);
    null.input.KeyDown(Key::Space);
    const uint64_t drawn = null.renderer.framesDrawn;
    RunFrames(1);
    ASSERT_EQ(w->keys.size(), 1u);
    EXPECT_NEAR(w->keys[0], idleFrom + 600, 1e-3);  // engine time is a float
    EXPECT_EQ(null.renderer.framesDrawn, drawn + 1);
    // The frame after a sleep moves things by one frame step, not by ten minutes.
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 60.0, 1e-4);
    // Two frames for the whole idle stretch, not 36000.
    EXPECT_EQ(w->updates.size(), 3u);
}

TEST_F(IdleLoopTest, WhatAnimatesRunsAtFullRateAndARequestedWakeComesOnTime) {
    w->animateFrames = 30;
    const double from = null.clock.Now();
    RunFrames(30);
    EXPECT_NEAR(null.clock.Now(), from + 30 * null.clock.Step(), 1e-9);
    RunFrames(1);  // the last animated frame's picture is still "new"; then it is still
    RunFrames(1);
    EXPECT_TRUE(Engine::LastFrameSlept());

    w->wakeIn = 2.5;
    RunFrames(1);  // asks for a frame 2.5 s on and sleeps until then
    const double asked = w->updates.back() + 2.5;
    RunFrames(1);
    EXPECT_NEAR(w->updates.back(), asked, 1e-6);
}

TEST_F(IdleLoopTest, ARoutineWaitWakesTheLoopWhenItIsOver) {
    RunFrames(1);
    const double start = Time::time();
    w->StartRoutine(w->WaitThenRecord(5));
    for (int i = 0; i < 5 && w->resumed.empty(); ++i) RunFrames(1);
    ASSERT_EQ(w->resumed.size(), 1u);
    EXPECT_NEAR(w->resumed[0], start + 5, 1.0 / 60.0 + 1e-6);
}

TEST_F(IdleLoopTest, AChangeThatAWakeAskedForIsOneFrameAndTheLoopSleepsRightAfter) {
    Ticker* ticker = CreateSceneObject("ticker")->AddComponent<Ticker>();
    RunFrames(3);  // started, the picture settled
    const double from = null.clock.Now();
    // Each frame is one second's change, then a sleep to the next second: no frame after it.
    RunFrames(10);
    EXPECT_NEAR(null.clock.Now() - from, 10, 0.05);
    EXPECT_TRUE(Engine::LastFrameSlept());
    EXPECT_EQ(ticker->shown, std::to_string(static_cast<int>(std::floor(Time::time()))));
    // A change that came with input still gets its frame after.
    null.input.KeyDown(Key::Space);
    RunFrames(1);
    EXPECT_FALSE(Engine::LastFrameSlept());
}

TEST_F(IdleLoopTest, APlainVirtualClockStepsEveryFrameAsBefore) {
    null.clock.sleeps = false;
    const double from = null.clock.Now();
    RunFrames(60);
    EXPECT_NEAR(null.clock.Now(), from + 1.0, 1e-9);
    EXPECT_EQ(w->updates.size(), 60u);
}

}  // namespace
