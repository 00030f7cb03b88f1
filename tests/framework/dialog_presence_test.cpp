/*
 * Checks when the parental gate and the satisfaction survey count as shown, using dialog
 * components added to plain scene objects. The two types answer independently, and disabling or
 * destroying a dialog ends its presence at once, without waiting for a frame. With two gates
 * alive, one that is still enabled keeps the answer true.
 */
#include <gtest/gtest.h>

#include "tests/framework/round_fixture.h"

using namespace bs;

namespace {

using DialogPresenceTest = RoundTest;

TEST_F(DialogPresenceTest, NeitherDialogIsUpAtStart) {
    EXPECT_FALSE(ParentalGate::IsShown());
    EXPECT_FALSE(UserSatisfactionSurvey::IsShown());
}

TEST_F(DialogPresenceTest, ADialogCountsFromItsCreationUntilItIsDisabledOrDestroyed) {
    SceneObject* gateObject = CreateSceneObject("Gate");
    auto* gate = gateObject->AddComponent<ParentalGate>();
    SceneObject* surveyObject = CreateSceneObject("Survey");
    surveyObject->AddComponent<UserSatisfactionSurvey>();
    EXPECT_TRUE(ParentalGate::IsShown());
    EXPECT_TRUE(UserSatisfactionSurvey::IsShown());

    gate->SetEnabled(false);
    EXPECT_FALSE(ParentalGate::IsShown());
    EXPECT_TRUE(UserSatisfactionSurvey::IsShown());

    // Gone from the destroy call on, before the end of the frame frees it.
    Destroy(surveyObject);
    EXPECT_FALSE(UserSatisfactionSurvey::IsShown());
    RunFrames(1);
    EXPECT_FALSE(UserSatisfactionSurvey::IsShown());
}

TEST_F(DialogPresenceTest, AnOlderGateDisabledAfterANewerOneLeavesTheNewerOneUp) {
    auto* first = CreateSceneObject("Gate1")->AddComponent<ParentalGate>();
    CreateSceneObject("Gate2")->AddComponent<ParentalGate>();
    // Guards against a presence record that any gate clears on being disabled, even when it
    // belongs to a newer gate.
    first->SetEnabled(false);
    EXPECT_TRUE(ParentalGate::IsShown());
}

}  // namespace
