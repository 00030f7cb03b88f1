#include "gui/switch_scanning.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/imgui/focus.h"
#include "engine/platform/preferences.h"

bool SwitchScanning::loaded = false;
bool SwitchScanning::on = false;
int SwitchScanning::intervalMs = SwitchScanning::DEFAULT_INTERVAL_MS;

namespace {
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("SwitchScanning", &SwitchScanning::ResetForTests);

int ClampInterval(int ms) { return std::clamp(ms, SwitchScanning::MIN_INTERVAL_MS, SwitchScanning::MAX_INTERVAL_MS); }
}  // namespace

void SwitchScanning::Load() {
    if (loaded) return;
    on = bs::Prefs::GetInt("switch_scanning", 0) != 0;
    intervalMs = ClampInterval(bs::Prefs::GetInt("switch_scan_interval_ms", DEFAULT_INTERVAL_MS));
    loaded = true;
}

bool SwitchScanning::IsOn() {
    Load();
    return on;
}

void SwitchScanning::SetOn(bool value) {
    Load();
    on = value;
    bs::Prefs::SetInt("switch_scanning", value ? 1 : 0);
    Apply();
}

int SwitchScanning::IntervalMs() {
    Load();
    return intervalMs;
}

void SwitchScanning::SetIntervalMs(int ms) {
    Load();
    intervalMs = ClampInterval(ms);
    bs::Prefs::SetInt("switch_scan_interval_ms", intervalMs);
    Apply();
}

void SwitchScanning::Apply() {
    Load();
    bs::GUI::SetScanInterval(on ? intervalMs / 1000.0 : 0.0);
}

void SwitchScanning::ResetForTests() {
    loaded = false;
    on = false;
    intervalMs = DEFAULT_INTERVAL_MS;
}
