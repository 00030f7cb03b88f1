/*
 * Decides whether kiosk mode is on from two sources, a flag for the run and a stored preference,
 * and passes the answer to the platform and the input. SetRemembered applies a change at once,
 * while SetForRun only sets the flag and needs a later Apply. The drawing methods ask IsOn in each
 * GUI pass, and a press on the switch goes back through SetRemembered.
 */
#include "services/kiosk_mode.h"

#include "engine/core/asset.h"
#include "engine/core/run_state.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/game_slots.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"
#include "gui/menu_text.h"
#include "persistence/prefs_backup.h"

namespace {
// What KioskMode keeps from one call to the next, for the run.
struct KioskModeState {
    bool forRun = false;  // --kiosk
};
KioskModeState& Kept() { return GameLocal<KioskModeState>(GameSlot::Kiosk); }
}  // namespace

namespace {
const bool joined = bs::RunState::Join("KioskMode", &KioskMode::ResetForTests);

void PlayClick(bs::AudioSource* audio) {
    Assets* assets = Assets::Instance();
    AudioUtils::PlaySound(audio, assets ? assets->audioButtonPress : nullptr, 1);
}
}  // namespace

// Either source is enough. A missing preference reads as 0, and only a stored 1 counts as on.
bool KioskMode::IsOn() { return Kept().forRun || bs::Prefs::GetInt(PREFS_KEY, 0) == 1; }

void KioskMode::SetForRun(bool on) { Kept().forRun = on; }

void KioskMode::SetRemembered(bool on) {
    bs::Prefs::SetInt(PREFS_KEY, on ? 1 : 0);
    // Without this a run started with --kiosk would stay on, since IsOn needs only one of the two.
    // It must come before Apply, which asks IsOn again.
    if (!on) Kept().forRun = false;
    Apply();
}

void KioskMode::Apply() {
    const bool on = IsOn();
    bs::Platform::Get().SetKioskMode(on);
    if (on) bs::Input::SetIgnoredKeys({bs::Key::Escape, bs::Key::Back, bs::Key::F11});
    else bs::Input::SetIgnoredKeys({});
}

void KioskMode::DrawSwitch(const bs::Rect& rect, bs::AudioSource* audio) {
    const bool on = IsOn();
    if (GUIUtils::DrawButton(rect, nullptr, on ? CustomStyle::BTN_4_1_SELECTED : CustomStyle::BTN_4_1)) {
        PlayClick(audio);
        SetRemembered(!on);
    }
    const bs::Rect caption{rect.x + rect.width * 0.06f, rect.y, rect.width * 0.88f, rect.height * 0.9f};
    // A long caption ("Classroom mode: off") takes two lines rather than a smaller size.
    // As large as the rest of the page's text, which grows on an upright screen.
    const float grow = GUIScale::TextGrowth();
    // IsOn is asked again so that the caption follows a press in the same pass; the button's style
    // was chosen before it.
    MenuText::DrawBetweenWords(caption, LanguageUtils::Get(IsOn() ? "STR_KIOSK_ON" : "STR_KIOSK_OFF"), CustomStyle::LABEL_CENTERED,
                               static_cast<int>(14 * GUIScale::Scale() * grow), grow);
}

void KioskMode::DrawLeaveButton(const bs::Rect& rect, bs::AudioSource* audio) {
    if (!IsOn()) return;
    if (GUIUtils::DrawInvisibleButton(rect)) {
        PlayClick(audio);
        // The export comes before the request to quit. The stored switch is left alone, so a
        // remembered kiosk mode still reads as on in the next run.
        PrefsBackup::ExportPrefs();
        bs::Platform::Get().Quit();
    }
    bs::GUI::DrawTexture(rect, bs::AssetRegistry::Get<bs::Texture>("gui/btn_exit"));
}

void KioskMode::ResetForTests() { Kept().forRun = false; }
