#include "framework/my_audio_settings.h"

#include "engine/core/run_state.h"
#include "engine/platform/preferences.h"

bool MyAudioSettings::areSettingsLoaded = false;
bool MyAudioSettings::isMusicOn = false;
bool MyAudioSettings::isSoundOn = false;
bool MyAudioSettings::isVoiceOn = false;
int MyAudioSettings::volumePercent[MyAudioSettings::NUM_CHANNELS] = {100, 100, 100};

namespace {
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("MyAudioSettings", &MyAudioSettings::ResetForTests);
const char* VolumeKey(MyAudioSettings::Channel channel) {
    switch (channel) {
        case MyAudioSettings::Channel::Sound: return "sound_volume";
        case MyAudioSettings::Channel::Music: return "music_volume";
        case MyAudioSettings::Channel::Voice: return "voice_volume";
    }
    return "sound_volume";
}

int ClampPercent(int percent) { return percent < 0 ? 0 : percent > 100 ? 100 : percent; }
}  // namespace

void MyAudioSettings::Load() {
    if (areSettingsLoaded) return;
    isMusicOn = bs::Prefs::GetInt("music", 1) != 0;
    isSoundOn = bs::Prefs::GetInt("sound", 1) != 0;
    isVoiceOn = bs::Prefs::GetInt("voice", 1) != 0;
    for (int i = 0; i < NUM_CHANNELS; ++i)
        volumePercent[i] = ClampPercent(bs::Prefs::GetInt(VolumeKey(static_cast<Channel>(i)), 100));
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

bool MyAudioSettings::IsVoiceOn() {
    Load();
    return isVoiceOn;
}

void MyAudioSettings::SetVoiceOn(bool on) {
    Load();
    isVoiceOn = on;
    bs::Prefs::SetInt("voice", on ? 1 : 0);
}

bool MyAudioSettings::IsOn(Channel channel) {
    switch (channel) {
        case Channel::Sound: return IsSoundOn();
        case Channel::Music: return IsMusicOn();
        case Channel::Voice: return IsVoiceOn();
    }
    return false;
}

void MyAudioSettings::SetOn(Channel channel, bool on) {
    switch (channel) {
        case Channel::Sound: SetSoundOn(on); break;
        case Channel::Music: SetMusicOn(on); break;
        case Channel::Voice: SetVoiceOn(on); break;
    }
}

int MyAudioSettings::VolumePercent(Channel channel) {
    Load();
    return volumePercent[static_cast<int>(channel)];
}

void MyAudioSettings::SetVolumePercent(Channel channel, int percent) {
    Load();
    volumePercent[static_cast<int>(channel)] = ClampPercent(percent);
    bs::Prefs::SetInt(VolumeKey(channel), ClampPercent(percent));
}

float MyAudioSettings::Volume(Channel channel) { return static_cast<float>(VolumePercent(channel)) / 100.0f; }

void MyAudioSettings::ResetForTests() {
    areSettingsLoaded = false;
    isMusicOn = false;
    isSoundOn = false;
    isVoiceOn = false;
    for (int& v : volumePercent) v = 100;
}
