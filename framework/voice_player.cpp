/*
 * Keeps one phrase audible at a time by remembering either the source that speaks or the backend
 * voice carried out of its scene. Say stops both before playing, CarryOverSceneChange moves a
 * phrase from the first to the second, and the queries read the two together.
 */
#include "framework/voice_player.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/run_state.h"
#include "framework/game_slots.h"

using namespace bs;

namespace {
// What VoicePlayer keeps from one call to the next, for the run.
struct VoicePlayerState {
    bs::Ref<bs::AudioSource> speaking;
    uint32_t carried = 0;  // backend voice of the carried phrase; 0 when none
};
VoicePlayerState& Kept() { return GameLocal<VoicePlayerState>(GameSlot::VoicePlayer); }
}  // namespace

namespace {
[[maybe_unused]] const bool joinedRunState = RunState::Join("VoicePlayer", &VoicePlayer::Stop);
}

// Without a source or clip it returns before Stop, so the phrase now playing goes on.
void VoicePlayer::Say(AudioSource* source, const AudioClip* clip, float volumeScale) {
    if (!source || !clip) return;
    Stop();
    source->PlayVoice(clip, volumeScale);
    Kept().speaking = source;
}

void VoicePlayer::Stop() {
    if (AudioSource* source = Kept().speaking.get()) source->StopVoice();
    Kept().speaking.Reset();
    if (IAudioBackend* backend = Audio::Backend(); backend && Kept().carried) backend->Stop(Kept().carried);
    Kept().carried = 0;
}

bool VoicePlayer::IsCarrying() {
    IAudioBackend* backend = Audio::Backend();
    return Kept().carried && backend && backend->IsPlaying(Kept().carried);
}

bool VoicePlayer::IsSpeaking() {
    const AudioSource* source = Kept().speaking.get();
    return (source && source->IsVoicePlaying()) || IsCarrying();
}

bool VoicePlayer::IsSpeakingOn(const AudioSource* source) {
    return source && Kept().speaking.get() == source && source->IsVoicePlaying();
}

// The voice is taken from its source first, so that the source going away no longer ends it. If
// the source had no voice to give (0), a phrase carried earlier stays; otherwise that earlier one
// is stopped, unless it is the same voice.
void VoicePlayer::CarryOverSceneChange() {
    AudioSource* source = Kept().speaking.get();
    if (!source) return;
    const uint32_t voice = source->ReleaseVoice();
    Kept().speaking.Reset();
    if (!voice) return;
    if (IAudioBackend* backend = Audio::Backend(); backend && Kept().carried && Kept().carried != voice) backend->Stop(Kept().carried);
    Kept().carried = voice;
}
