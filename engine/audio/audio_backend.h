// The sound interface that backends implement: clips played on voices, each voice paused,
// resumed, stopped or asked whether it still plays. The null backend records every play.
#pragma once

#include <cstdint>

namespace bs {

struct AudioClip;

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Starts `clip` at `volume` (0 ... 1); returns a voice id (0 when nothing plays).
    virtual uint32_t Play(const AudioClip* clip, float volume, bool loop) = 0;
    virtual void Pause(uint32_t voice) = 0;
    virtual void Resume(uint32_t voice) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual bool IsPlaying(uint32_t voice) const = 0;  // playing or paused, not finished
    virtual void SetVolume(uint32_t voice, float volume) = 0;
};

namespace Audio {
IAudioBackend* Backend();
void SetBackend(IAudioBackend* backend);
}  // namespace Audio

}  // namespace bs
