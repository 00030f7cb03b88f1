// Kiosk mode for classrooms and shared tablets: full screen, no exit button, no window-size
// screen, and Escape, the back key, F11 and the window's close button do nothing. Only a
// grown-up leaves, from the parents' page behind the parental gate. It is on for a run with
// --kiosk, or remembered in the preferences store when the switch on the parents' page turns it
// on.
#pragma once

#include "engine/core/math.h"

namespace bs {
class AudioSource;
}

class KioskMode {
public:
    static constexpr const char* PREFS_KEY = "kiosk_mode";

    static bool IsOn();
    // --kiosk: on for this run, whatever the stored switch says. Apply follows once the
    // platform is up.
    static void SetForRun(bool on);
    // The parents' switch: stored, and in force at once (a switch off also ends a --kiosk run's
    // kiosk mode).
    static void SetRemembered(bool on);
    // Tells the platform (full screen it keeps) and the input (keys that leave are dropped).
    static void Apply();

    // The parents' page draws these. The switch shows the state and turns it over; the door,
    // drawn only while kiosk mode is on, ends the game.
    static void DrawSwitch(const bs::Rect& rect, bs::AudioSource* audio);
    static void DrawLeaveButton(const bs::Rect& rect, bs::AudioSource* audio);

    static void ResetForTests();

private:
};
