// One-switch scanning, a setting of the parents' page: the focus ring steps from control to
// control by itself and Space or Enter (the switch) presses the one it is on. Kept in the
// preferences store under "switch_scanning" (1 on, 0 off; off when nothing is stored) and
// "switch_scan_interval_ms" (the step, 1500 when nothing is stored).
#pragma once

class SwitchScanning {
public:
    static constexpr int DEFAULT_INTERVAL_MS = 1500;
    static constexpr int MIN_INTERVAL_MS = 500;
    static constexpr int MAX_INTERVAL_MS = 5000;
    static constexpr int INTERVAL_STEP_MS = 250;

    static bool IsOn();
    static void SetOn(bool on);
    // A stored step outside the range is taken to its nearer end.
    static int IntervalMs();
    static void SetIntervalMs(int ms);
    // Hands the setting to the GUI's focus (every screen's pass calls it; cheap once read).
    static void Apply();

private:
    // The setting as read from the preferences store at the first use in a run.
    struct State;
    static State& Loaded();
};
