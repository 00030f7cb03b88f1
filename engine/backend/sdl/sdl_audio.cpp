#include "engine/backend/sdl/sdl_audio.h"

#include <algorithm>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/log.h"

namespace bs {

namespace {
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlAudio::SdlAudio(bool open) {
    if (!open) return;
    Mix_Init(MIX_INIT_OGG);
    initialised_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("no sound: ") + Mix_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [id, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (initialised_) Mix_Quit();
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip* clip) {
    auto it = chunks_.find(clip->id);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = clip->path.empty() ? nullptr : Mix_LoadWAV(clip->path.c_str());
    if (!chunk) Log::Error((clip->path.empty() ? clip->name : clip->path) + ": the sound can't be loaded (" + Mix_GetError() + ")");
    chunks_[clip->id] = chunk;
    return chunk;
}

uint32_t SdlAudio::Play(const AudioClip* clip, float volume, bool loop) {
    if (!open_ || !clip) return 0;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: this one is skipped
    Mix_Volume(channel, MixVolume(volume));
    serial_ = serial_ >= (1u << 26) - 1 ? 1 : serial_ + 1;
    const uint32_t voice = (serial_ << 5) | static_cast<uint32_t>(channel);
    voices_[channel] = voice;
    return voice;
}

int SdlAudio::Channel(uint32_t voice) const {
    if (!open_ || voice == 0) return -1;
    const int channel = static_cast<int>(voice & 31u);
    return voices_[channel] == voice ? channel : -1;
}

void SdlAudio::Pause(uint32_t voice) {
    if (const int c = Channel(voice); c >= 0) Mix_Pause(c);
}
void SdlAudio::Resume(uint32_t voice) {
    if (const int c = Channel(voice); c >= 0) Mix_Resume(c);
}
void SdlAudio::Stop(uint32_t voice) {
    if (const int c = Channel(voice); c >= 0) {
        Mix_HaltChannel(c);
        voices_[c] = 0;
    }
}
bool SdlAudio::IsPlaying(uint32_t voice) const {
    const int c = Channel(voice);
    // Paused channels count as playing for SDL_mixer too.
    return c >= 0 && Mix_Playing(c) != 0;
}
void SdlAudio::SetVolume(uint32_t voice, float volume) {
    if (const int c = Channel(voice); c >= 0) Mix_Volume(c, MixVolume(volume));
}

}  // namespace bs
