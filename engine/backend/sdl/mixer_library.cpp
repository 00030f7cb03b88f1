#include "engine/backend/sdl/mixer_library.h"

#include <type_traits>

#include "engine/backend/sdl/library_lookup.h"
#include "engine/core/workers.h"

namespace bs {

namespace {
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

MixerLibrary Load() {
    MixerLibrary m;
    void* lib = OpenSdlLibrary(kSoname);
    if (!lib) {
        const char* why = SdlLibraryError();
        m.error = std::string(kSoname) + " can't be loaded (" + (why ? why : "not found") + ")";
        return m;
    }
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(FindSdlSymbol(lib, name));
        if (!fn && m.error.empty()) m.error = std::string(kSoname) + " lacks " + name;
    };
    find(m.Init, "Mix_Init");
    find(m.Quit, "Mix_Quit");
    find(m.OpenAudio, "Mix_OpenAudio");
    find(m.CloseAudio, "Mix_CloseAudio");
    find(m.AllocateChannels, "Mix_AllocateChannels");
    find(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    find(m.LoadMUS, "Mix_LoadMUS");
    find(m.FreeChunk, "Mix_FreeChunk");
    find(m.FreeMusic, "Mix_FreeMusic");
    find(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    find(m.PlayMusic, "Mix_PlayMusic");
    find(m.HaltChannel, "Mix_HaltChannel");
    find(m.HaltMusic, "Mix_HaltMusic");
    find(m.Pause, "Mix_Pause");
    find(m.Resume, "Mix_Resume");
    find(m.PauseMusic, "Mix_PauseMusic");
    find(m.ResumeMusic, "Mix_ResumeMusic");
    find(m.Playing, "Mix_Playing");
    find(m.PlayingMusic, "Mix_PlayingMusic");
    find(m.Volume, "Mix_Volume");
    find(m.VolumeMusic, "Mix_VolumeMusic");
    return m;
}
}  // namespace

std::future<MixerLibrary> LoadMixerInBackground() { return StartInBackground(Load); }

}  // namespace bs
