/*
 * Holds the scanning switch and its step in one state per run, filled from the preferences. Each
 * setter changes that state, writes the preference and then calls Apply, so the focus ring follows
 * at once.
 */
#include "gui/switch_scanning.h"

#include <algorithm>

#include "engine/imgui/focus.h"
#include "engine/platform/preferences.h"
#include "framework/game_slots.h"

namespace {
int ClampInterval(int ms) { return std::clamp(ms, SwitchScanning::MIN_INTERVAL_MS, SwitchScanning::MAX_INTERVAL_MS); }
}  // namespace

struct SwitchScanning::State {
    State()
        : on(bs::Prefs::GetInt("switch_scanning", 0) != 0),
          intervalMs(ClampInterval(bs::Prefs::GetInt("switch_scan_interval_ms", DEFAULT_INTERVAL_MS))) {}
    bool on;
    int intervalMs;
};

SwitchScanning::State& SwitchScanning::Loaded() { return GameLocal<State>(GameSlot::SwitchScanning); }

bool SwitchScanning::IsOn() { return Loaded().on; }

void SwitchScanning::SetOn(bool value) {
    Loaded().on = value;
    bs::Prefs::SetInt("switch_scanning", value ? 1 : 0);
    Apply();
}

int SwitchScanning::IntervalMs() { return Loaded().intervalMs; }

void SwitchScanning::SetIntervalMs(int ms) {
    Loaded().intervalMs = ClampInterval(ms);
    // Stores the clamped step, not the argument: 6000 is kept and written as 5000.
    bs::Prefs::SetInt("switch_scan_interval_ms", Loaded().intervalMs);
    Apply();
}

void SwitchScanning::Apply() {
    // Off is handed over as 0. The step goes from milliseconds to seconds, 1500 becoming 1.5.
    bs::GUI::SetScanInterval(Loaded().on ? Loaded().intervalMs / 1000.0 : 0.0);
}

