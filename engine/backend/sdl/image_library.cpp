#include "engine/backend/sdl/image_library.h"

#include <SDL_image.h>
#include <type_traits>

#include "engine/backend/sdl/library_lookup.h"

namespace bs {

namespace {
constexpr const char* kSoname = "libSDL2_image-2.0.so.0";

// The functions of a library that is not there.
constexpr const char* kMissing = "SDL_image isn't loaded";
SDL_Surface* LoadNothing(const char*) {
    SDL_SetError("%s", kMissing);
    return nullptr;
}
SDL_Surface* LoadNothingFrom(SDL_RWops* source, int freeSource) {
    if (source && freeSource) SDL_RWclose(source);
    SDL_SetError("%s", kMissing);
    return nullptr;
}
SDL_Surface* LoadNoSvg(SDL_RWops*, int, int) {
    SDL_SetError("%s", kMissing);
    return nullptr;
}
int SaveNoPng(SDL_Surface*, SDL_RWops* destination, int freeDestination) {
    if (destination && freeDestination) SDL_RWclose(destination);
    SDL_SetError("%s", kMissing);
    return -1;
}

ImageLibrary Missing(std::string why) {
    ImageLibrary img;
    img.Load = LoadNothing;
    img.Load_RW = LoadNothingFrom;
    img.LoadSizedSVG_RW = LoadNoSvg;
    img.SavePNG_RW = SaveNoPng;
    img.error = std::move(why);
    return img;
}

// The table's types are the headers' own: a function whose signature changed fails to build.
static_assert(std::is_same_v<decltype(ImageLibrary::Load), decltype(&IMG_Load)>);
static_assert(std::is_same_v<decltype(ImageLibrary::Load_RW), decltype(&IMG_Load_RW)>);
static_assert(std::is_same_v<decltype(ImageLibrary::LoadSizedSVG_RW), decltype(&IMG_LoadSizedSVG_RW)>);
static_assert(std::is_same_v<decltype(ImageLibrary::SavePNG_RW), decltype(&IMG_SavePNG_RW)>);

using I = ImageLibrary;
constexpr FunctionSlot<I> kFunctions[] = {
    Slot<&I::Load>("IMG_Load"),
    Slot<&I::Load_RW>("IMG_Load_RW"),
    Slot<&I::LoadSizedSVG_RW>("IMG_LoadSizedSVG_RW"),
    Slot<&I::SavePNG_RW>("IMG_SavePNG_RW"),
};

// The process', not the run's: opened once a process on a worker, for every run that
// follows. Never destroyed: a worker thread may still draw a picture while the process exits.
LibraryOnWorker<ImageLibrary>& Run() {
    static auto* run = new LibraryOnWorker<ImageLibrary>;
    return *run;
}
ImageLibrary OpenTheRunsLibrary() { return OpenImageLibrary(kSoname); }
}  // namespace

ImageLibrary OpenImageLibrary(const char* soname) {
    const LibraryLookup lookup = SdlLibraryLookup();
    ImageLibrary img;
    const OpenedLibrary lib = OpenLibraryTable({soname}, kFunctions, img, lookup);
    if (!lib.error.empty()) return Missing(lib.error);
    const auto init = FindLibraryFunction<decltype(&IMG_Init)>(lib, lookup, "IMG_Init");
    if (!init) return Missing(LacksFunction(lib, {}, "IMG_Init"));
    // The PNG codec starts here, once, rather than at the first PNG of whichever worker thread
    // reads one first.
    init(IMG_INIT_PNG);
    return img;
}

void LoadImagesInBackground() { Run().Start(OpenTheRunsLibrary); }

const ImageLibrary& Images() { return Run().Wait(OpenTheRunsLibrary); }

}  // namespace bs
