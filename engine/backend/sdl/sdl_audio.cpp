#include "engine/backend/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/core/workers.h"

namespace bs {

namespace {
// Music voices have the top bit set: never a channel's voice (their serials stay below 2^26).
constexpr uint32_t kMusicBit = 1u << 31;
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlAudio::SdlAudio(bool open, std::future<MixerLibrary> mixer) {
    if (!open) return;
    mix_ = mixer.get();
    if (!mix_.error.empty()) {
        Log::Info("no sound: " + mix_.error);
        QuitAudioSystem();
        return;
    }
    mix_.Init(MIX_INIT_OGG);
    initialised_ = true;
    if (mix_.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("no sound: ") + Mix_GetError());
        QuitAudioSystem();
        return;
    }
    open_ = true;
    mix_.AllocateChannels(kChannels);
}

void SdlAudio::QuitAudioSystem() {
    // Nothing will play: the audio system goes too, and with it the thread that some of its
    // drivers keep looking for devices with (ALSA's wakes ten times a second). That thread is
    // joined at the end of its current sleep, up to a tenth of a second, so the start does not
    // wait for it: the quit runs beside it, and nothing here touches the audio system again.
    if constexpr (kWorkerThreads) quitting_ = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
    else SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::~SdlAudio() {
    if (quitting_.joinable()) quitting_.join();
    if (open_) {
        mix_.HaltMusic();
        for (auto& [id, music] : music_)
            if (music) mix_.FreeMusic(music);
        mix_.HaltChannel(-1);
        for (auto& [id, chunk] : chunks_)
            if (chunk) mix_.FreeChunk(chunk);
        mix_.CloseAudio();
    }
    if (initialised_) mix_.Quit();
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip* clip) {
    auto it = chunks_.find(clip->id);
    if (it != chunks_.end()) return it->second;
    chunks_[clip->id] = nullptr;
    // Refused when loaded, and said then.
    if (clip->refused) return nullptr;
    if (clip->length > AudioClip::kMaxDecodedSeconds) {
        Log::Error(clip->path + ": it plays " + std::to_string(static_cast<int>(clip->length)) + " s, more than the " +
                   std::to_string(static_cast<int>(AudioClip::kMaxDecodedSeconds)) + " s of a sound; it is not played");
        return nullptr;
    }
    // The mixer decodes from the bytes read here, never from the path: what it gets is a plain
    // file of a bounded size, whatever stands at the path by now.
    std::string bytes;
    const FileRead read = clip->path.empty() ? FileRead{} : ReadBoundedFile(clip->path, FileCap::kSoundClip, bytes);
    Mix_Chunk* chunk = nullptr;
    if (read)
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) chunk = mix_.LoadWAV_RW(rw, 1);
    if (!chunk)
        Log::Error((clip->path.empty() ? clip->name : clip->path) + ": the sound can't be loaded (" +
                   (read ? std::string(Mix_GetError()) : read.problem) + ")");
    chunks_[clip->id] = chunk;
    return chunk;
}

Mix_Music* SdlAudio::Music(const AudioClip* clip) {
    auto it = music_.find(clip->id);
    if (it != music_.end()) return it->second;
    if (clip->refused) return music_[clip->id] = nullptr;  // said when it was loaded
    Mix_Music* music = mix_.LoadMUS(clip->path.c_str());
    if (!music) Log::Error(clip->path + ": the music can't be opened (" + Mix_GetError() + ")");
    music_[clip->id] = music;
    return music;
}

uint32_t SdlAudio::PlayMusic(const AudioClip* clip, float volume) {
    Mix_Music* music = Music(clip);
    if (!music) return 0;
    // Set before the start, so the first samples already come at this volume.
    mix_.VolumeMusic(MixVolume(volume));
    if (mix_.PlayMusic(music, -1) != 0) {
        Log::Error(clip->path + ": the music can't be played (" + Mix_GetError() + ")");
        musicVoice_ = 0;
        return 0;
    }
    serial_ = serial_ >= (1u << 26) - 1 ? 1 : serial_ + 1;
    musicVoice_ = kMusicBit | (serial_ << 5);
    return musicVoice_;
}

uint32_t SdlAudio::Play(const AudioClip* clip, float volume, bool loop) {
    if (!open_ || !clip) return 0;
    if (loop && clip->length > kStreamAbove && !clip->path.empty()) return PlayMusic(clip, volume);
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    const int channel = mix_.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: this one is skipped
    mix_.Volume(channel, MixVolume(volume));
    serial_ = serial_ >= (1u << 26) - 1 ? 1 : serial_ + 1;
    const uint32_t voice = (serial_ << 5) | static_cast<uint32_t>(channel);
    voices_[channel] = voice;
    return voice;
}

int SdlAudio::Channel(uint32_t voice) const {
    if (!open_ || voice == 0 || (voice & kMusicBit) != 0) return -1;
    const int channel = static_cast<int>(voice & 31u);
    return voices_[channel] == voice ? channel : -1;
}

void SdlAudio::Pause(uint32_t voice) {
    if (IsMusic(voice)) mix_.PauseMusic();
    else if (const int c = Channel(voice); c >= 0) mix_.Pause(c);
}
void SdlAudio::Resume(uint32_t voice) {
    if (IsMusic(voice)) mix_.ResumeMusic();
    else if (const int c = Channel(voice); c >= 0) mix_.Resume(c);
}
void SdlAudio::Stop(uint32_t voice) {
    if (IsMusic(voice)) {
        mix_.HaltMusic();
        musicVoice_ = 0;
    } else if (const int c = Channel(voice); c >= 0) {
        mix_.HaltChannel(c);
        voices_[c] = 0;
    }
}
bool SdlAudio::IsPlaying(uint32_t voice) const {
    if (IsMusic(voice)) return mix_.PlayingMusic() != 0;
    const int c = Channel(voice);
    // Paused channels count as playing for SDL_mixer too.
    return c >= 0 && mix_.Playing(c) != 0;
}
void SdlAudio::SetVolume(uint32_t voice, float volume) {
    if (IsMusic(voice)) mix_.VolumeMusic(MixVolume(volume));
    else if (const int c = Channel(voice); c >= 0) mix_.Volume(c, MixVolume(volume));
}

}  // namespace bs
