/*
 * Holds the current phrase in one of two places: `speaking` points to the source playing it,
 * `carried` is a backend voice already taken off its source. Stop ends both, and Say calls it
 * before playing.
 */
#include "framework/voice_player.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/run_state.h"

using namespace bs;

Ref<AudioSource> VoicePlayer::speaking;
uint32_t VoicePlayer::carried = 0;

namespace {
[[maybe_unused]] const bool joinedRunState = RunState::Join("VoicePlayer", &VoicePlayer::Stop);
}

void VoicePlayer::Say(AudioSource* source, const AudioClip* clip, float volumeScale) {
    // Returns before Stop, so a call without a source or clip leaves the current phrase speaking.
    if (!source || !clip) return;
    Stop();
    source->PlayVoice(clip, volumeScale);
    speaking = source;
}

void VoicePlayer::Stop() {
    if (AudioSource* source = speaking.get()) source->StopVoice();
    speaking.Reset();
    if (IAudioBackend* backend = Audio::Backend(); backend && carried) backend->Stop(carried);
    carried = 0;
}

bool VoicePlayer::IsCarrying() {
    IAudioBackend* backend = Audio::Backend();
    return carried && backend && backend->IsPlaying(carried);
}

bool VoicePlayer::IsSpeaking() {
    const AudioSource* source = speaking.get();
    return (source && source->IsVoicePlaying()) || IsCarrying();
}

bool VoicePlayer::IsSpeakingOn(const AudioSource* source) {
    return source && speaking.get() == source && source->IsVoicePlaying();
}

void VoicePlayer::CarryOverSceneChange() {
    AudioSource* source = speaking.get();
    if (!source) return;
    const uint32_t voice = source->ReleaseVoice();
    speaking.Reset();
    // Nothing was released, so an earlier carried phrase may go on.
    if (!voice) return;
    // The older carried voice is stopped before its number is overwritten; afterwards Stop could
    // no longer reach it.
    if (IAudioBackend* backend = Audio::Backend(); backend && carried && carried != voice) backend->Stop(carried);
    carried = voice;
}
