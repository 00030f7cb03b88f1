/*
 * Answers whether sound effects, music and voice are on and how loud each is, from a copy of the
 * preferences held in the run's context. The getters call Load first, which fills that copy on the
 * first call and then does nothing until the state is reset. Setters change the copy and the store
 * together, so neither lags behind the other. Channel picks both the preference key and the slot
 * in the volume array.
 */
#include "framework/my_audio_settings.h"

#include "engine/core/run_state.h"
#include "engine/platform/preferences.h"
#include "framework/game_slots.h"

namespace {
// What MyAudioSettings keeps from one call to the next, for the run.
struct MyAudioSettingsState {
    bool areSettingsLoaded = false;
    bool isMusicOn = false;
    bool isSoundOn = false;
    bool isVoiceOn = false;
    int volumePercent[MyAudioSettings::NUM_CHANNELS] = {100, 100, 100};
};
MyAudioSettingsState& Kept() { return GameLocal<MyAudioSettingsState>(GameSlot::AudioSettings); }
}  // namespace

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

// Applied on reading as well as on writing, so a stored 140 is used as 100 and a stored -5 as 0.
int ClampPercent(int percent) { return percent < 0 ? 0 : percent > 100 ? 100 : percent; }
}  // namespace

void MyAudioSettings::Load() {
    // The flag is set only at the end of Load, once the switches and volumes are all in the copy.
    if (Kept().areSettingsLoaded) return;
    Kept().isMusicOn = bs::Prefs::GetInt("music", 1) != 0;
    Kept().isSoundOn = bs::Prefs::GetInt("sound", 1) != 0;
    Kept().isVoiceOn = bs::Prefs::GetInt("voice", 1) != 0;
    // The index doubles as the Channel value, so the enumerators have to stay 0 to NUM_CHANNELS -
    // 1: slot 1 is Music, read from "music_volume".
    for (int i = 0; i < NUM_CHANNELS; ++i)
        Kept().volumePercent[i] = ClampPercent(bs::Prefs::GetInt(VolumeKey(static_cast<Channel>(i)), 100));
    Kept().areSettingsLoaded = true;
}

bool MyAudioSettings::IsSoundOn() {
    Load();
    return Kept().isSoundOn;
}

// A write does not mark the switches loaded: the value is in the store, so a later load reads
// it back, and the other switch is still read from the store then.
void MyAudioSettings::SetSoundOn(bool on) {
    Kept().isSoundOn = on;
    bs::Prefs::SetInt("sound", on ? 1 : 0);
}

bool MyAudioSettings::IsMusicOn() {
    Load();
    return Kept().isMusicOn;
}

void MyAudioSettings::SetMusicOn(bool on) {
    Kept().isMusicOn = on;
    bs::Prefs::SetInt("music", on ? 1 : 0);
}

bool MyAudioSettings::IsVoiceOn() {
    Load();
    return Kept().isVoiceOn;
}

void MyAudioSettings::SetVoiceOn(bool on) {
    Load();
    Kept().isVoiceOn = on;
    bs::Prefs::SetInt("voice", on ? 1 : 0);
}

bool MyAudioSettings::IsOn(Channel channel) {
    switch (channel) {
        case Channel::Sound: return IsSoundOn();
        case Channel::Music: return IsMusicOn();
        case Channel::Voice: return IsVoiceOn();
    }
    // Reached only by a value cast from outside the enumerators; such a channel counts as off.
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
    return Kept().volumePercent[static_cast<int>(channel)];
}

void MyAudioSettings::SetVolumePercent(Channel channel, int percent) {
    Load();
    Kept().volumePercent[static_cast<int>(channel)] = ClampPercent(percent);
    bs::Prefs::SetInt(VolumeKey(channel), ClampPercent(percent));
}

float MyAudioSettings::Volume(Channel channel) { return static_cast<float>(VolumePercent(channel)) / 100.0f; }

// The store is not touched. The values set here are never seen through the getters, because the
// cleared flag makes the next one load again.
void MyAudioSettings::ResetForTests() {
    Kept().areSettingsLoaded = false;
    Kept().isMusicOn = false;
    Kept().isSoundOn = false;
    Kept().isVoiceOn = false;
    for (int& v : Kept().volumePercent) v = 100;
}
