/*
 * Checks when routines, which are coroutines owned by a component, start, wait, resume and stop.
 * The Stepper's routines append a word to its steps at each point they reach, and the tests move
 * the engine's time forward and compare that list. A routine ends by itself, by being stopped, or
 * when its owner is destroyed or deactivated, and the running count shows whether any are left.
 */
#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

class Stepper : public Component {
    BS_COMPONENT(Stepper, Component)
public:
    std::vector<std::string> steps;
    Routine Inner() {
        steps.push_back("inner-start");
        co_await WaitForSeconds(0.5f);
        steps.push_back("inner-end");
    }
    Routine Outer() {
        steps.push_back("outer-start");
        co_await WaitForSeconds(1.0f);
        steps.push_back("outer-after-wait");
        // Outer goes on only after Inner has run to its end, so the whole takes 1.0 + 0.5 = 1.5
        // seconds.
        co_await Inner();
        steps.push_back("outer-end");
    }
    // Has no end of its own, so it runs until something stops it.
    Routine Forever() {
        for (;;) {
            co_await WaitForSeconds(0.25f);
            steps.push_back("tick");
        }
    }
};
BS_REGISTER_COMPONENT(Stepper);
void Stepper::DescribeFields(TypeBuilder<Stepper>&) {}

class RoutineTest : public EngineTest {
protected:
    Stepper* MakeStepper() { return CreateSceneObject("s")->AddComponent<Stepper>(); }
};

TEST_F(RoutineTest, WaitsAndNestedRoutinesResumeAtTheirTimes) {
    Stepper* s = MakeStepper();
    RunFrames(1);
    s->StartRoutine(s->Outer());
    // A routine runs at once up to its first wait.
    ASSERT_EQ(s->steps, std::vector<std::string>({"outer-start"}));
    RunSeconds(0.9);
    EXPECT_EQ(s->steps.size(), 1u);
    // About 1.1 seconds have passed: the first wait is over and Inner has begun its own.
    RunSeconds(0.2);
    EXPECT_EQ(s->steps, std::vector<std::string>({"outer-start", "outer-after-wait", "inner-start"}));
    // At about 1.7 seconds both are past their end at 1.5.
    RunSeconds(0.6);
    EXPECT_EQ(s->steps, std::vector<std::string>({"outer-start", "outer-after-wait", "inner-start", "inner-end", "outer-end"}));
    EXPECT_EQ(Routines::RunningCount(s), 0u);
}

TEST_F(RoutineTest, StoppingAllRoutinesOfAComponentLeavesOthersRunning) {
    Stepper* a = MakeStepper();
    Stepper* b = MakeStepper();
    a->StartRoutine(a->Forever());
    b->StartRoutine(b->Forever());
    RunSeconds(0.6);
    a->StopAllRoutines();
    // Both have ticked about twice by now, at 0.25 and 0.5 seconds. The counts are taken after the
    // stop, so a later tick of the first one would show.
    const size_t aTicks = a->steps.size(), bTicks = b->steps.size();
    RunSeconds(1.0);
    EXPECT_EQ(a->steps.size(), aTicks);
    EXPECT_GT(b->steps.size(), bTicks);
}

TEST_F(RoutineTest, RoutinesOfADestroyedOwnerNeverResume) {
    Stepper* s = MakeStepper();
    s->StartRoutine(s->Outer());
    Destroy(s->GetSceneObject());
    // The component's memory lives until the frame's end; the routine must not touch it again.
    RunSeconds(2.0);
    // Without an owner the count covers all routines, so one left behind by the destroyed
    // component would be seen.
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWhenTheObjectIsDeactivated) {
    Stepper* s = MakeStepper();
    s->StartRoutine(s->Forever());
    s->GetSceneObject()->SetActive(false);
    // No frame runs in between: deactivation itself must stop the routine.
    EXPECT_EQ(Routines::RunningCount(s), 0u);
}

TEST_F(RoutineTest, AWaitOfZeroResumesInTheNextFrame) {
    Stepper* s = MakeStepper();
    // The Stepper is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, while captures stay in the lambda object, which may be gone when the routine resumes.
    auto routine = [](Stepper* st) -> Routine {
        st->steps.push_back("before");
        co_await WaitForSeconds(0);
        st->steps.push_back("after");
    };
    s->StartRoutine(routine(s));
    // Even a wait of zero gives up control, so "after" is not yet there.
    EXPECT_EQ(s->steps.size(), 1u);
    RunFrames(1);
    EXPECT_EQ(s->steps.size(), 2u);
}

TEST_F(RoutineTest, StoppingARoutineFromInsideAnotherSkipsNoOtherThatIsDue) {
    Stepper* s = MakeStepper();
    RunFrames(1);
    auto finish = [](Stepper*) -> Routine { co_await NextFrame{}; };
    // Takes a pointer because the victim starts last and its id isn't known yet. The id is read
    // one frame later, when it has been filled in.
    auto stop = [](Stepper*, RoutineId* victim) -> Routine {
        co_await NextFrame{};
        Routines::Stop(*victim);
    };
    auto tick = [](Stepper* st) -> Routine {
        for (;;) {
            co_await NextFrame{};
            st->steps.push_back("tick");
        }
    };
    auto idle = [](Stepper*) -> Routine {
        for (;;) co_await NextFrame{};
    };
    RoutineId victim;
    // In one frame the first routine ends and the second stops the last: the third is due
    // all the same.
    s->StartRoutine(finish(s));
    // The order of these starts matters: the ending and the stopping routine come before the
    // ticking one, so removing entries during the pass could make it miss its turn.
    s->StartRoutine(stop(s, &victim));
    s->StartRoutine(tick(s));
    victim = s->StartRoutine(idle(s));
    RunFrames(3);
    // One tick for each of the three frames; a turn skipped in the first would leave two.
    EXPECT_EQ(s->steps.size(), 3u);
}

}  // namespace
