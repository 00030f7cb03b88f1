// The SDL backends of a run, built together: a resizable window with an accelerated renderer
// (SDL's software renderer where OpenGL would be drawn by the CPU anyway, or as the fallback;
// SDL_RENDER_DRIVER overrides), or with `headless` the same drawing into an offscreen surface,
// no window, the dummy sound driver and a virtual clock. This header keeps SDL out of its users.
#pragma once

#include <memory>
#include <string>

#include "engine/runtime/engine.h"

namespace bs {

class SdlRenderer;
class SdlInput;
class SdlAudio;
class SdlPlatform;

struct SdlOptions {
    bool headless = false;
    int width = 0, height = 0;  // 0: a default window, or 1280 x 800 headless
    bool fullscreen = false;
    std::string dataDir = ".";
    // Where rasterised pictures are kept between runs; "" keeps none.
    std::string cacheDir;
    bool audio = true;  // false: no mixer at all
};

class SdlBackends {
public:
    // nullptr with `error` filled when SDL, the window or the renderer can't start.
    static std::unique_ptr<SdlBackends> Create(const SdlOptions& options, std::string& error);
    ~SdlBackends();
    SdlBackends(const SdlBackends&) = delete;
    SdlBackends& operator=(const SdlBackends&) = delete;

    Backends Get();
    SdlRenderer& Renderer();
    SdlInput& Input();
    SdlAudio& Audio();
    SdlPlatform& Platform();

private:
    SdlBackends();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bs
