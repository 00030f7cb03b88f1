// Sound through SDL_mixer: each clip (WAV or OGG) is decoded once and kept; a play takes a free
// channel of 32. Voice ids carry the channel and a serial number, so a voice whose channel was
// reused reads as finished. A long clip played in a loop (the music) is streamed from its file
// on the mixer's music voice instead: decoding minutes of sound whole would stall the scene
// load. One music plays at a time; a new one ends the one before. Without a sound device every
// call is a quiet no-op.
#pragma once

#include <cstdint>
#include <future>
#include <thread>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/backend/sdl/mixer_library.h"

namespace bs {

class SdlAudio final : public IAudioBackend {
public:
    static constexpr int kChannels = 32;
    // Looping clips longer than this (seconds) are streamed as music.
    static constexpr float kStreamAbove = 10.0f;
    // Opens the device (or whatever driver SDL_AUDIODRIVER names) through the library once it
    // is loaded; a failure of either means no sound.
    SdlAudio(bool open, std::future<MixerLibrary> mixer);
    ~SdlAudio() override;
    bool HasDevice() const { return open_; }

    uint32_t Play(const AudioClip* clip, float volume, bool loop) override;
    void Pause(uint32_t voice) override;
    void Resume(uint32_t voice) override;
    void Stop(uint32_t voice) override;
    bool IsPlaying(uint32_t voice) const override;
    void SetVolume(uint32_t voice, float volume) override;

private:
    void QuitAudioSystem();
    int Channel(uint32_t voice) const;  // -1 when the voice is gone
    Mix_Chunk* Chunk(const AudioClip* clip);
    Mix_Music* Music(const AudioClip* clip);
    uint32_t PlayMusic(const AudioClip* clip, float volume);
    bool IsMusic(uint32_t voice) const { return voice != 0 && voice == musicVoice_; }

    MixerLibrary mix_;
    std::thread quitting_;
    bool initialised_ = false;
    bool open_ = false;
    std::unordered_map<uint32_t, Mix_Chunk*> chunks_;  // by clip id; nullptr: failed to load
    std::unordered_map<uint32_t, Mix_Music*> music_;   // by clip id; nullptr: failed to open
    uint32_t musicVoice_ = 0;                           // the voice on the music stream, if any
    uint32_t voices_[kChannels] = {};
    uint32_t serial_ = 0;
};

}  // namespace bs
