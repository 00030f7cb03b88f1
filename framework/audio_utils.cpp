/*
 * Applies the player's sound settings before anything reaches an audio source. Effects and voices
 * are each gated by their own switch and scaled by their own channel volume, then effects go
 * straight to the source and voices to VoicePlayer. Nothing is stored here; a loop lives entirely
 * in the source's own loop and clip fields.
 */
#include "framework/audio_utils.h"

#include "engine/core/random.h"
#include "framework/my_audio_settings.h"
#include "framework/voice_player.h"

using namespace bs;

void AudioUtils::PlaySound(AudioSource* audioSource, const AudioClip* audioClip, float volumeScale) {
    if (!MyAudioSettings::IsSoundOn() || !audioSource) return;
    // The two factors multiply: a scale of 0.5 on a channel at 0.8 plays at 0.4.
    audioSource->PlayOneShot(audioClip, volumeScale * MyAudioSettings::Volume(MyAudioSettings::Channel::Sound));
}

void AudioUtils::PlayRandomSound(AudioSource* audioSource, const std::vector<AudioClip*>& audioClips, float volumeScale) {
    if (!MyAudioSettings::IsSoundOn() || audioClips.empty()) return;
    // The empty check above matters here, since a list of none has no valid index. Three clips
    // allow 0, 1 and 2. A null source is left to PlaySound.
    const int index = Random::Range(0, static_cast<int>(audioClips.size()));
    PlaySound(audioSource, audioClips[static_cast<size_t>(index)], volumeScale);
}

void AudioUtils::PlayVoice(AudioSource* audioSource, const AudioClip* audioClip, float volumeScale) {
    // The voice has its own switch: the instruction is heard with the effects off.
    if (!MyAudioSettings::IsVoiceOn()) return;
    VoicePlayer::Say(audioSource, audioClip, volumeScale * MyAudioSettings::Volume(MyAudioSettings::Channel::Voice));
}

void AudioUtils::StartLoopingSound(AudioSource* audioSource, AudioClip* audioClip) {
    if (!MyAudioSettings::IsSoundOn() || !audioSource) return;
    audioSource->loop = true;
    audioSource->clip = audioClip;
    audioSource->Play();
}

void AudioUtils::StopLooping(AudioSource* audioSource) {
    // The switch is not consulted, so a loop started with sound on can still be ended after it is
    // turned off.
    if (!audioSource) return;
    audioSource->loop = false;
    audioSource->Stop();
}
