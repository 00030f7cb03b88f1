// Which backends a run uses: the SDL window, or with --headless the SDL software surface
// (app/backends_sdl.cpp).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "engine/core/asset.h"
#include "engine/core/function.h"
#include "engine/core/math.h"
#include "engine/runtime/engine.h"

namespace bs {

class AppBackends {
public:
    virtual ~AppBackends() = default;
    virtual Backends Get() = 0;
};

// The first screen's pictures in a window of that size (textures and where they are drawn).
using FirstPictures = std::function<std::vector<std::pair<const Texture*, Rect>>(float width, float height)>;

// What a run asks of the backends it opens, beyond the command line's window.
struct WindowRequest {
    std::string dataDir;
    bool kiosk = false;  // full screen, whatever else was asked
    FirstPictures firstPictures;  // rasterised while the window opens
};

// nullptr and `error` filled when no backend can start. `firstPictures`, when given, are
// rasterised while the window opens.
std::unique_ptr<AppBackends> CreateBackends(const Options& options, const std::string& dataDir, const FirstPictures& firstPictures,
                                            std::string& error);

// The binary's backends for a run: the window of the command line, or the size or full screen
// that the window-size screen last chose when the command line names neither.
std::unique_ptr<AppBackends> CreateBackendsFor(Options options, const WindowRequest& window, std::string& error);

}  // namespace bs
