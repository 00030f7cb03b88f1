/*
 * Fills a table of SDL_mixer function pointers by name on a worker thread and hands it over
 * through a future.
 */
#include "engine/backend/sdl/mixer_library.h"

#include "engine/backend/sdl/library_lookup.h"
#include "engine/core/workers.h"

namespace bs {

namespace {
using M = MixerLibrary;
// A pointer added to the struct needs its slot here to be filled, and its name in the browser
// build's symbol table as well.
constexpr FunctionSlot<M> kFunctions[] = {
    Slot<&M::Init>("Mix_Init"),
    Slot<&M::Quit>("Mix_Quit"),
    Slot<&M::OpenAudio>("Mix_OpenAudio"),
    Slot<&M::CloseAudio>("Mix_CloseAudio"),
    Slot<&M::AllocateChannels>("Mix_AllocateChannels"),
    Slot<&M::LoadWAV_RW>("Mix_LoadWAV_RW"),
    Slot<&M::LoadMUS>("Mix_LoadMUS"),
    Slot<&M::FreeChunk>("Mix_FreeChunk"),
    Slot<&M::FreeMusic>("Mix_FreeMusic"),
    Slot<&M::PlayChannelTimed>("Mix_PlayChannelTimed"),
    Slot<&M::PlayMusic>("Mix_PlayMusic"),
    Slot<&M::HaltChannel>("Mix_HaltChannel"),
    Slot<&M::HaltMusic>("Mix_HaltMusic"),
    Slot<&M::Pause>("Mix_Pause"),
    Slot<&M::Resume>("Mix_Resume"),
    Slot<&M::PauseMusic>("Mix_PauseMusic"),
    Slot<&M::ResumeMusic>("Mix_ResumeMusic"),
    Slot<&M::Playing>("Mix_Playing"),
    Slot<&M::PlayingMusic>("Mix_PlayingMusic"),
    Slot<&M::Volume>("Mix_Volume"),
    Slot<&M::VolumeMusic>("Mix_VolumeMusic"),
};

MixerLibrary Load() {
    MixerLibrary m;
    m.error = OpenLibraryTable({"libSDL2_mixer-2.0.so.0"}, kFunctions, m, SdlLibraryLookup()).error;
    return m;
}
}  // namespace

std::future<MixerLibrary> LoadMixerInBackground() { return StartInBackground(Load); }

}  // namespace bs
