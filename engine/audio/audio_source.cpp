/*
 * Plays a component's own clip and its spoken clip as two separate voices of the run's sound
 * backend, holding each by its id, where 0 means none. Starting either one first stops the voice
 * it replaces. The backend pointer sits in run-local state and may be null, so calls check it
 * before they use it.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_backend.h"
#include "engine/core/run_context.h"

namespace bs {

namespace {
struct AudioState {
    IAudioBackend* backend = nullptr;
};
AudioState& A() { return RunLocal<AudioState>(RunSlot::Audio); }
}

namespace Audio {
IAudioBackend* Backend() { return A().backend; }
void SetBackend(IAudioBackend* b) { A().backend = b; }
}  // namespace Audio

BS_REGISTER_COMPONENT(AudioSource);
void AudioSource::DescribeFields(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip).Markers(CanBeNull);
    t.Field("volume", &AudioSource::volume);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    Stop();
    StopVoice();
}

// The voice id is dropped, so Stop and OnDestroy can't end a one-shot.
void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (A().backend && oneShot) A().backend->Play(oneShot, volume * volumeScale, false);
}

void AudioSource::Play() {
    if (!A().backend) return;
    // Without this the old voice would go on with no id left to stop it.
    if (voice_) A().backend->Stop(voice_);
    voice_ = clip ? A().backend->Play(clip, volume, loop) : 0;
    paused_ = false;
}

void AudioSource::Pause() {
    if (A().backend && voice_) A().backend->Pause(voice_);
    // Stays false when there is no voice to pause.
    paused_ = voice_ != 0;
}

void AudioSource::UnPause() {
    if (A().backend && voice_) A().backend->Resume(voice_);
    paused_ = false;
}

void AudioSource::Stop() {
    if (A().backend && voice_) A().backend->Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::SetVolumeScale(float scale) {
    if (A().backend && voice_) A().backend->SetVolume(voice_, volume * scale);
}

void AudioSource::PlayVoice(const AudioClip* spoken, float volumeScale) {
    StopVoice();
    if (A().backend && spoken) spoken_ = A().backend->Play(spoken, volume * volumeScale, false);
}

void AudioSource::StopVoice() {
    if (A().backend && spoken_) A().backend->Stop(spoken_);
    spoken_ = 0;
}

uint32_t AudioSource::ReleaseVoice() {
    // A voice that has already finished is handed over as 0.
    const uint32_t released = IsVoicePlaying() ? spoken_ : 0;
    spoken_ = 0;
    return released;
}

bool AudioSource::IsVoicePlaying() const { return A().backend && spoken_ && A().backend->IsPlaying(spoken_); }

// The backend counts a paused voice as playing, hence the check of `paused_`.
bool AudioSource::IsPlaying() const { return A().backend && voice_ && !paused_ && A().backend->IsPlaying(voice_); }

}  // namespace bs
