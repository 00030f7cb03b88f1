// The one-question satisfaction survey. It survives scene changes; while it is on screen no
// screen behind it may draw or take any of its own controls (screens ask IsShown()).
#pragma once

#include "framework/checked_behaviour.h"

class UserSatisfactionSurvey : public CheckedBehaviour {
    BS_COMPONENT(UserSatisfactionSurvey, CheckedBehaviour)
public:
    // The survey on screen; a destroyed survey counts as none even before it is cleared.
    static bs::Ref<UserSatisfactionSurvey> instance;
    static bool IsShown();

    void OnDisable() override;

protected:
    void OnAwake() override;
};
