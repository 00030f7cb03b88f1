/*
 * Plays clips through one backend pointer shared by all sources and remembers two voice ids:
 * voice_ for the source's own clip and spoken_ for speech. Id 0 means no voice, and without a
 * backend nothing is played. One-shots are not remembered, so the source cannot stop them later.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_backend.h"

namespace bs {

namespace {
IAudioBackend* backend = nullptr;
}

namespace Audio {
IAudioBackend* Backend() { return backend; }
void SetBackend(IAudioBackend* b) { backend = b; }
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
    // A voice given away by ReleaseVoice has already left spoken_, so it is not cut here.
    StopVoice();
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (backend && oneShot) backend->Play(oneShot, volume * volumeScale, false);
}

void AudioSource::Play() {
    if (!backend) return;
    // Stopped before its id is overwritten; otherwise a looping clip could no longer be reached.
    if (voice_) backend->Stop(voice_);
    voice_ = clip ? backend->Play(clip, volume, loop) : 0;
    paused_ = false;
}

void AudioSource::Pause() {
    if (backend && voice_) backend->Pause(voice_);
    paused_ = voice_ != 0;
}

void AudioSource::UnPause() {
    if (backend && voice_) backend->Resume(voice_);
    paused_ = false;
}

void AudioSource::Stop() {
    if (backend && voice_) backend->Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::SetVolumeScale(float scale) {
    // The scale applies to `volume`, not to the last result: 0.5 twice is still half. The next
    // Play starts at full `volume` again.
    if (backend && voice_) backend->SetVolume(voice_, volume * scale);
}

void AudioSource::PlayVoice(const AudioClip* spoken, float volumeScale) {
    StopVoice();
    if (backend && spoken) spoken_ = backend->Play(spoken, volume * volumeScale, false);
}

void AudioSource::StopVoice() {
    if (backend && spoken_) backend->Stop(spoken_);
    spoken_ = 0;
}

uint32_t AudioSource::ReleaseVoice() {
    const uint32_t released = IsVoicePlaying() ? spoken_ : 0;
    spoken_ = 0;
    return released;
}

bool AudioSource::IsVoicePlaying() const { return backend && spoken_ && backend->IsPlaying(spoken_); }

// The backend counts a paused voice as playing, so the pause is tested here.
bool AudioSource::IsPlaying() const { return backend && voice_ && !paused_ && backend->IsPlaying(voice_); }

}  // namespace bs
