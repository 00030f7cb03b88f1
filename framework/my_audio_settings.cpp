#include "framework/my_audio_settings.h"

#include "engine/core/run_state.h"
#include "engine/platform/preferences.h"

bool MyAudioSettings::areSettingsLoaded = false;
bool MyAudioSettings::isMusicOn = false;
bool MyAudioSettings::isSoundOn = false;

namespace {
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("MyAudioSettings", &MyAudioSettings::ResetForTests);
}  // namespace

void MyAudioSettings::Load() {
    if (areSettingsLoaded) return;
    isMusicOn = bs::Prefs::GetInt("music", 1) != 0;
    isSoundOn = bs::Prefs::GetInt("sound", 1) != 0;
    areSettingsLoaded = true;
}

bool MyAudioSettings::IsSoundOn() {
    Load();
    return isSoundOn;
}

// A write does not mark the switches loaded: the value is in the store, so a later load reads
// it back, and the other switch is still read from the store then.
void MyAudioSettings::SetSoundOn(bool on) {
    isSoundOn = on;
    bs::Prefs::SetInt("sound", on ? 1 : 0);
}

bool MyAudioSettings::IsMusicOn() {
    Load();
    return isMusicOn;
}

void MyAudioSettings::SetMusicOn(bool on) {
    isMusicOn = on;
    bs::Prefs::SetInt("music", on ? 1 : 0);
}

void MyAudioSettings::ResetForTests() {
    areSettingsLoaded = false;
    isMusicOn = false;
    isSoundOn = false;
}
