// The shipped backends: the SDL window, or with --headless the same drawing without a window,
// sound device or real clock.
#include <cstdlib>

#include "app/backends.h"
#include "app/user_folders.h"
#include "engine/backend/sdl/sdl_backend.h"

namespace bs {

namespace {
// Rasterised pictures are a cache in the XDG sense: worth keeping, safe to delete. The browser
// keeps none: its files live in the page's memory, where a cache would only add to it.
std::string PictureCacheDir() {
#ifdef __EMSCRIPTEN__
    return "";
#endif
    return FindUserFolders().cache;
}

class SdlAppBackends final : public AppBackends {
public:
    explicit SdlAppBackends(std::unique_ptr<SdlBackends> sdl) : sdl_(std::move(sdl)) {}
    Backends Get() override { return sdl_->Get(); }

private:
    std::unique_ptr<SdlBackends> sdl_;
};
}  // namespace

std::unique_ptr<AppBackends> CreateBackends(const Options& options, const std::string& dataDir, const FirstPictures& firstPictures,
                                            std::string& error) {
    SdlOptions o;
    o.headless = options.headless;
    o.width = options.width;
    o.height = options.height;
    o.fullscreen = options.fullscreen;
    o.dataDir = dataDir;
    o.cacheDir = PictureCacheDir();
    // A full screen's size is known only once it is open.
    if (firstPictures && !o.fullscreen)
        for (const auto& [texture, rect] : firstPictures(static_cast<float>(o.width > 0 ? o.width : SdlOptions::kDefaultWidth),
                                                          static_cast<float>(o.height > 0 ? o.height : SdlOptions::kDefaultHeight)))
            o.firstPictures.push_back({texture, rect});
    auto sdl = SdlBackends::Create(o, error);
    if (!sdl) return nullptr;
    return std::make_unique<SdlAppBackends>(std::move(sdl));
}

std::unique_ptr<AppBackends> CreateBackendsFor(Options options, const WindowRequest& window, std::string& error) {
    ApplyRememberedWindow(options);
    if (window.kiosk) options.fullscreen = true;
    return CreateBackends(options, window.dataDir, window.firstPictures, error);
}

}  // namespace bs
