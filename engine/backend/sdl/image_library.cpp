#include "engine/backend/sdl/image_library.h"

#include <SDL_image.h>
#include <future>
#include <mutex>
#include <type_traits>

#include "engine/backend/sdl/library_lookup.h"
#include "engine/core/workers.h"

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

struct RunLibrary {
    std::once_flag started;
    std::shared_future<ImageLibrary> library;
};
// Never destroyed: a worker thread may still draw a picture while the process exits.
RunLibrary& Run() {
    static RunLibrary* run = new RunLibrary;
    return *run;
}
}  // namespace

ImageLibrary OpenImageLibrary(const char* soname) {
    void* lib = OpenSdlLibrary(soname);
    if (!lib) {
        const char* why = SdlLibraryError();
        return Missing(std::string(soname) + " can't be loaded (" + (why ? why : "not found") + ")");
    }
    ImageLibrary img;
    std::string lacking;
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(FindSdlSymbol(lib, name));
        if (!fn && lacking.empty()) lacking = name;
    };
    find(img.Load, "IMG_Load");
    find(img.Load_RW, "IMG_Load_RW");
    find(img.LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW");
    find(img.SavePNG_RW, "IMG_SavePNG_RW");
    decltype(&IMG_Init) init = nullptr;
    find(init, "IMG_Init");
    if (!lacking.empty()) return Missing(std::string(soname) + " lacks " + lacking);
    // The PNG codec starts here, once, rather than at the first PNG of whichever worker thread
    // reads one first.
    init(IMG_INIT_PNG);
    return img;
}

void LoadImagesInBackground() {
    RunLibrary& run = Run();
    std::call_once(run.started, [&run] { run.library = StartInBackground([] { return OpenImageLibrary(kSoname); }).share(); });
}

const ImageLibrary& Images() {
    LoadImagesInBackground();
    return Run().library.get();
}

}  // namespace bs
