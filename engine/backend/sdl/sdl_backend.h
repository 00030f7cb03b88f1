// The SDL backends of a run, built together: a resizable window with an accelerated renderer
// (SDL's software renderer where OpenGL would be drawn by the CPU anyway, or as the fallback;
// SDL_RENDER_DRIVER overrides), or with `headless` the same drawing into an offscreen surface,
// no window, the dummy sound driver and a virtual clock. This header keeps SDL out of its users.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/runtime/engine.h"

namespace bs {

struct Texture;
class SdlRenderer;
class SdlInput;
class SdlAudio;
class SdlPlatform;

struct SdlOptions {
    bool headless = false;
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 800;
    int width = 0, height = 0;  // 0: the default size
    bool fullscreen = false;
    std::string dataDir = ".";
    // Where rasterised pictures are kept between runs; "" keeps none.
    std::string cacheDir;
    bool audio = true;  // false: no mixer at all
    // Pictures the first screen will draw (a texture stretched over a rectangle of the window
    // of the size asked): rasterised while SDL starts and the window opens.
    struct Picture {
        const Texture* texture = nullptr;
        Rect rect;
    };
    std::vector<Picture> firstPictures;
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
