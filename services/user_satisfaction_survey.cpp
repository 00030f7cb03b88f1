/*
 * Shows a dialog with a yes and a no button that lead to rating the game or sending feedback, and
 * a close button that does neither. ShowOnce and ShowOnceOnFifthLaunch use stored preferences to
 * decide when to call Show, which copies the template from Assets unless a survey is already up.
 * One reference for the run holds the survey on screen; IsShown reads it and OnDisable clears it.
 */
#include "services/user_satisfaction_survey.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/imgui/gui.h"
#include "engine/platform/preferences.h"
#include "framework/assets.h"
#include "framework/game_slots.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "localization/language_utils.h"
#include "services/web_links.h"

BS_REGISTER_COMPONENT(UserSatisfactionSurvey);
void UserSatisfactionSurvey::DescribeFields(bs::TypeBuilder<UserSatisfactionSurvey>& t) {
    // Both sizes are in dialog units; LayOut multiplies them by Popup::Unit.
    t.Field("buttonWidth", &UserSatisfactionSurvey::buttonWidth);
    t.Field("buttonHeight", &UserSatisfactionSurvey::buttonHeight);
}

namespace {
// The survey on screen, for the run.
bs::Ref<UserSatisfactionSurvey>& Kept() { return GameLocal<bs::Ref<UserSatisfactionSurvey>>(GameSlot::UserSatisfactionSurvey); }
}  // namespace

UserSatisfactionSurvey* UserSatisfactionSurvey::instance() { return Kept().get(); }

// A Ref reads as empty from the moment its component is destroyed, so a survey that went with its
// scene object never blocks the screens, whether or not OnDisable has run yet.
bool UserSatisfactionSurvey::IsShown() { return instance() != nullptr; }

void UserSatisfactionSurvey::Show() {
    if (IsShown()) return;
    Assets* assets = Assets::Instance();
    // Missing Assets and a missing template both end in the one error line below, with nothing on
    // screen.
    UserSatisfactionSurvey* original = assets ? assets->templateUserSatisfactionSurvey.get() : nullptr;
    UserSatisfactionSurvey* survey = original ? bs::Instantiate(original, {0, 0, 0}) : nullptr;
    if (!survey) {
        bs::Log::Error("templateUserSatisfactionSurvey is null in Assets: the survey is not shown");
        return;
    }
    Kept() = survey;
    // Keeps the dialog up through a scene change, until one of its buttons destroys it.
    bs::DontDestroyOnLoad(survey->GetSceneObject());
}

void UserSatisfactionSurvey::ShowOnce() {
    if (bs::Prefs::GetInt(PREFS_HAS_SHOWN, 0) != 0) return;
    Show();
    bs::Prefs::SetInt(PREFS_HAS_SHOWN, 1);
}

// Must be called once per launch, as each call counts as one. The stored number is that of the
// current launch, 1 when missing: the fifth call reads 5, shows the survey and stores 6, so it
// does not come up here again. The mark of ShowOnce is not looked at.
void UserSatisfactionSurvey::ShowOnceOnFifthLaunch() {
    const int n = bs::Prefs::GetInt(PREFS_NUM_LAUNCHED, 1);
    if (n == 5) Show();
    bs::Prefs::SetInt(PREFS_NUM_LAUNCHED, n + 1);
}

void UserSatisfactionSurvey::OnAwake() {
    CheckedBehaviour::OnAwake();
    Kept() = this;
    LayOut();
}

void UserSatisfactionSurvey::LayOut() {
    const bs::Rect bg = Popup::RectBg();
    const float s = Popup::Unit();
    // No wider than the dialog leaves room for (an upright one is narrower than the buttons).
    const float width = std::min(buttonWidth * s, bg.width - 40 * s);
    const float x = bg.x + bg.width * 0.5f - width * 0.5f;
    // The two buttons are stacked without a gap, 30 units above the dialog's bottom edge. With a
    // unit of 1, a button height of 60 and the bottom at 400, yes runs from 250 to 310 and no from
    // 310 to 370.
    rectYes = {x, (bg.y + bg.height) - s * (2 * buttonHeight + 30), width, buttonHeight * s};
    rectNo = {x, (bg.y + bg.height) - (buttonHeight + 30) * s, width, buttonHeight * s};
    rectClose = {bg.x, bg.y, 48 * s, 48 * s};
}

void UserSatisfactionSurvey::OnDisable() {
    // Clears the reference only while it still points here, so a survey going away late cannot
    // wipe out a newer one.
    if (Kept().get() == this) Kept().Reset();
}

void UserSatisfactionSurvey::OnGUI() {
    Assets* assets = Assets::Instance();
    if (!assets) return;
    bs::GUI::SetSkin(assets->guiSkin());
    bs::GUI::SetDepth(-100);
    Popup::DrawDialogBg();
    const float grow = Popup::TextGrowth();
    GUIUtils::DrawLabelCentered(Popup::RectMessage(), LanguageUtils::Get("STR_USER_SATISFACTION_SURVEY"), grow);
    const bool yes = GUIUtils::DrawButton(rectYes, nullptr, CustomStyle::BTN_4_1);
    GUIUtils::DrawLabelCentered(rectYes, LanguageUtils::Get("STR_USER_SATISFACTION_SURVEY_YES"), grow);
    // The press is acted on after the caption is drawn. The rest of the pass still runs after
    // Destroy and uses this component's rectangles.
    if (yes) {
        bs::Destroy(GetSceneObject());
        WebLinks::RateGame();
    }
    const bool no = GUIUtils::DrawButton(rectNo, nullptr, CustomStyle::BTN_4_1);
    GUIUtils::DrawLabelCentered(rectNo, LanguageUtils::Get("STR_USER_SATISFACTION_SURVEY_NO"), grow);
    if (no) {
        bs::Destroy(GetSceneObject());
        WebLinks::SendFeedback();
    }
    if (GUIUtils::DrawButton(rectClose, nullptr, CustomStyle::BTN_CLOSE)) bs::Destroy(GetSceneObject());
}
