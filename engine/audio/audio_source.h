// An audio source component: its own clip (music, loops) with play, pause, resume and stop,
// one-shots of any clip over it at the source's volume times a volume scale, and one spoken clip
// at a time (a new one cuts the last; it stops with the source, so a scene change ends it unless
// it was released).
#pragma once

#include "engine/core/component.h"

namespace bs {

class AudioSource : public Component {
    BS_COMPONENT(AudioSource, Component)
public:
    AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Scales the playing clip's volume (music ducking under a voice) without touching `volume`.
    void SetVolumeScale(float scale);

    void PlayVoice(const AudioClip* spoken, float volumeScale = 1);
    void StopVoice();
    bool IsVoicePlaying() const;
    // Hands the spoken clip over to the caller (its backend voice id, 0 when none): the source
    // forgets it, so the clip plays on when the source goes with its scene.
    uint32_t ReleaseVoice();

    void Awake() override;
    void OnDestroy() override;

private:
    uint32_t voice_ = 0;
    uint32_t spoken_ = 0;
    bool paused_ = false;
};

}  // namespace bs
