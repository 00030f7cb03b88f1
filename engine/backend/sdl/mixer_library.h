// SDL_mixer, opened on a worker thread while SDL starts and the window opens, instead of by the
// dynamic loader before the game's first line: the library and the codecs it brings (synthesiser,
// trackers, MP3, FLAC, Opus) took about 8 ms of every start. The sound device opens once it is
// there.
#pragma once

#include <SDL_mixer.h>

#include <future>
#include <string>

namespace bs {

struct MixerLibrary {
    int (*Init)(int flags) = nullptr;
    void (*Quit)() = nullptr;
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*AllocateChannels)(int channels) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource) = nullptr;
    Mix_Music* (*LoadMUS)(const char* file) = nullptr;
    void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
    void (*FreeMusic)(Mix_Music* music) = nullptr;
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    int (*PlayMusic)(Mix_Music* music, int loops) = nullptr;
    int (*HaltChannel)(int channel) = nullptr;
    int (*HaltMusic)() = nullptr;
    void (*Pause)(int channel) = nullptr;
    void (*Resume)(int channel) = nullptr;
    void (*PauseMusic)() = nullptr;
    void (*ResumeMusic)() = nullptr;
    int (*Playing)(int channel) = nullptr;
    int (*PlayingMusic)() = nullptr;
    int (*Volume)(int channel, int volume) = nullptr;
    int (*VolumeMusic)(int volume) = nullptr;
    // Empty when every function was found; else why there is no sound.
    std::string error;
};

// Starts loading the library on a worker thread. The library stays loaded for the run.
std::future<MixerLibrary> LoadMixerInBackground();

}  // namespace bs
