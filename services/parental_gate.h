// The adult check in front of external links. While a gate is on screen no screen behind it may
// draw or take any of its own controls; every screen asks IsShown() at the start of its GUI pass.
#pragma once

#include "framework/checked_behaviour.h"

class ParentalGate : public CheckedBehaviour {
    BS_COMPONENT(ParentalGate, CheckedBehaviour)
public:
    // The gate on screen; a destroyed gate counts as none even before it is cleared.
    static bs::Ref<ParentalGate> instance;
    static bool IsShown();

    void OnDisable() override;

protected:
    void OnAwake() override;
};
