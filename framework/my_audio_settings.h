// The user's two sound switches, sound effects and music, kept in the preferences store under
// "sound" and "music" (1 on, 0 off; on when nothing is stored). Read lazily, once per run.
#pragma once

class MyAudioSettings {
public:
    static bool IsSoundOn();
    static void SetSoundOn(bool on);
    static bool IsMusicOn();
    static void SetMusicOn(bool on);

    // Forgets what was read, so the next read goes to the store again (tests).
    static void ResetForTests();

private:
    static void Load();

    static bool areSettingsLoaded;
    static bool isMusicOn;
    static bool isSoundOn;
};
