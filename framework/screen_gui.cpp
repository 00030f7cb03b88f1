/*
 * Sets the look that screens share and decides whether a screen may draw its own controls, with
 * Begin joining the two steps.
 */
#include "framework/screen_gui.h"

#include "engine/core/scene_load.h"
#include "engine/imgui/focus.h"
#include "engine/imgui/gui.h"
#include "framework/assets.h"
#include "gui/popup.h"
#include "gui/switch_scanning.h"
#include "services/parental_gate.h"
#include "services/user_satisfaction_survey.h"

namespace ScreenGUI {

void SetSkin() {
    Assets* assets = Assets::Instance();
    bs::GUI::SetSkin(assets ? assets->guiSkin() : nullptr);
    // The focus ring and the scanning setting reach every screen from here.
    bs::GUI::SetFocusRingTexture(assets ? assets->texFocusRing : nullptr);
    SwitchScanning::Apply();
}

bool IsBlocked(const bs::SceneLoad& loadingLevelProgress) {
    // Tested before the load: while either is up, no loading label is drawn, even if a load runs.
    if (ParentalGate::IsShown() || UserSatisfactionSurvey::IsShown()) return true;
    if (loadingLevelProgress) {
        Popup::DrawLoadingLevelProgress(loadingLevelProgress);
        return true;
    }
    return false;
}

bool Begin(const bs::SceneLoad& loadingLevelProgress) {
    // Runs even when the pass turns out blocked, so the loading label too is drawn after the skin
    // is set.
    SetSkin();
    return !IsBlocked(loadingLevelProgress);
}

}  // namespace ScreenGUI
