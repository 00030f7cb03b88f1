// The one-question satisfaction survey: "Yes" leads to rating the app, "No" to writing feedback
// (both through the parental gate), the close button dismisses it. Meant to be shown once per
// installation, on the first occasion or on the fifth launch. It survives scene changes; while
// it is on screen no screen behind it may draw or take any of its own controls.
#pragma once

#include "engine/core/math.h"
#include "framework/checked_behaviour.h"

class UserSatisfactionSurvey : public CheckedBehaviour {
    BS_COMPONENT(UserSatisfactionSurvey, CheckedBehaviour)
public:
    // Preferences keys (integers).
    static constexpr const char* PREFS_HAS_SHOWN = "USER_SATISFACTION_SURVEY_HAS_SHOWN";
    static constexpr const char* PREFS_NUM_LAUNCHED = "USER_SATISFACTION_SURVEY_NUM_LAUNCHED";

    // The survey on screen, or nullptr; a destroyed survey counts as none even before it is cleared.
    static UserSatisfactionSurvey* instance();
    static bool IsShown();

    // Makes the survey unless one is shown; it stays across scene changes.
    static void Show();
    // Shows it the first time ever on this installation, never again.
    static void ShowOnce();
    // To be called once per launch: shows it on the fifth call only; the count goes on past 5.
    static void ShowOnceOnFifthLaunch();

    // Size of the Yes and No buttons in reference units.
    float buttonWidth = 300;
    float buttonHeight = 40;

    void OnGUI() override;
    void OnDisable() override;
    void OnViewportChanged() override { LayOut(); }

    const bs::Rect& RectYes() const { return rectYes; }
    const bs::Rect& RectNo() const { return rectNo; }
    const bs::Rect& RectClose() const { return rectClose; }

protected:
    void OnAwake() override;

private:
    // The answer buttons and the close button over the shared dialog frame.
    void LayOut();
    bs::Rect rectYes, rectNo, rectClose;
};
