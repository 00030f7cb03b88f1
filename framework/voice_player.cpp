#include "framework/voice_player.h"

#include "engine/audio/audio_source.h"
#include "engine/core/run_state.h"

using namespace bs;

Ref<AudioSource> VoicePlayer::speaking;

namespace {
[[maybe_unused]] const bool joinedRunState = RunState::Join("VoicePlayer", &VoicePlayer::Stop);
}

void VoicePlayer::Say(AudioSource* source, const AudioClip* clip, float volumeScale) {
    if (!source || !clip) return;
    Stop();
    source->PlayVoice(clip, volumeScale);
    speaking = source;
}

void VoicePlayer::Stop() {
    if (AudioSource* source = speaking.get()) source->StopVoice();
    speaking.Reset();
}

bool VoicePlayer::IsSpeaking() {
    const AudioSource* source = speaking.get();
    return source && source->IsVoicePlaying();
}

bool VoicePlayer::IsSpeakingOn(const AudioSource* source) { return source && speaking.get() == source && IsSpeaking(); }
