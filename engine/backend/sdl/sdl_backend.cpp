#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>

#include "engine/core/bounded_file.h"
#include "engine/backend/null/null_backend.h"
#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/full_screen.h"
#include "engine/backend/sdl/image_library.h"
#include "engine/backend/sdl/pixel_formats.h"
#include "engine/backend/sdl/quit_signal.h"
#include "engine/backend/sdl/sdl_audio.h"
#include "engine/backend/sdl/sdl_context.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/workers.h"

namespace bs {

struct SdlBackends::Impl {
    bool sdlUp = false;
    SdlContext context;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<SdlAudio> audio;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<IClock> clock;

    ~Impl() {
        // Everything that holds SDL objects goes before SDL itself.
        audio.reset();
        renderer.reset();
        if (context.window) SDL_DestroyWindow(context.window);
        if (sdlUp) SDL_Quit();
    }
};

SdlBackends::SdlBackends() : impl_(std::make_unique<Impl>()) {}
SdlBackends::~SdlBackends() = default;

namespace {
// The window's icon, rasterised on a worker thread while SDL starts. A start that fails before
// the window takes it still frees it.
class IconRaster {
public:
    void Start() {
        HoldWorkerPixelFormats();
        surface_ = StartInBackground([] {
            const std::string path = AssetRegistry::ContentRoot() + "/textures/gui/app_icon.svg";
            std::string text;
            if (!ReadBoundedFile(path, FileCap::kPicture, text)) return static_cast<SDL_Surface*>(nullptr);
            SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
            SDL_Surface* icon = rw ? Images().LoadSizedSVG_RW(rw, 128, 128) : nullptr;
            if (rw) SDL_RWclose(rw);
            return icon;
        });
    }
    ~IconRaster() {
        if (surface_.valid())
            if (SDL_Surface* icon = surface_.get()) SDL_FreeSurface(icon);
    }
    void SetOn(SDL_Window* window) {
        SDL_Surface* icon = surface_.valid() ? surface_.get() : nullptr;
        if (!icon) {
            // Without the image library that is said once the renderer is up.
            if (Images().error.empty()) Log::Warning(AssetRegistry::ContentRoot() + "/textures/gui/app_icon.svg: the window icon can't be drawn");
            return;
        }
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }

private:
    std::future<SDL_Surface*> surface_;
};

// Xlib's own input method reads the locale's whole compose table (thousands of dead-key and
// Compose-key sequences) while SDL starts its video: about 10 ms of every start in a UTF-8
// locale. The game takes no typed text, so its window needs none of them. The variable names an
// empty table only while SDL starts and is set before any worker thread of the start reads the
// environment; a new variable goes at the end of the environment, and taking the last one away
// moves no other, so the workers reading it meanwhile see it whole. Programs the game opens later
// (a link's browser) get the user's environment as it was.
class NoComposeTableWhileSdlStarts {
public:
    NoComposeTableWhileSdlStarts() { set_ = !std::getenv("XCOMPOSEFILE") && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0; }
    ~NoComposeTableWhileSdlStarts() { End(); }
    void End() {
        if (set_) unsetenv("XCOMPOSEFILE");
        set_ = false;
    }

private:
    bool set_ = false;
};
}  // namespace

namespace {
void SetStartHints(bool headless) {
    if (headless) {
        // No window and no sound device: SDL's dummy drivers keep events and the mixer working.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The mouse stays a mouse (no touches made up from it); the mouse events SDL makes up from
    // touches are dropped by the input.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Closing the window is a window event the input answers (kiosk mode ignores it), not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The quit signals are the game's own: SDL's handlers turn them into a quit event only when
    // events are next pumped, which an idle wait never does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

// SDL's systems; false, with `error` filled, when none can start or no display can be reached.
bool StartSdl(const SdlOptions& o, std::string& error) {
    const Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (o.audio ? SDL_INIT_AUDIO : 0u);
    if (SDL_Init(systems) != 0) {
        // Sound is optional: try again without it.
        if (!(o.audio && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)) {
            error = std::string("SDL can't start: ") + SDL_GetError();
            return false;
        }
    }
    if (o.headless) return true;
    // A display that is named but can't be reached (its server gone, or restarting) makes SDL
    // fall back on a driver that shows nothing: the game would run where nobody sees it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool drawsNowhere = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (drawsNowhere && !(asked && *asked)) {
        error = std::string("no display can be opened (SDL found only its ") + driver + " driver); run with --headless to play without a window";
        return false;
    }
    return true;
}

// The headless surface, or the window and its renderer; nullptr with `error` filled when it
// can't be made.
std::unique_ptr<SdlRenderer> OpenRenderer(const SdlOptions& o, SdlContext& context, IconRaster& icon, std::unique_ptr<SdlRenderer> early,
                                          std::string& error) {
    const int width = o.width > 0 ? o.width : SdlOptions::kDefaultWidth;
    const int height = o.height > 0 ? o.height : SdlOptions::kDefaultHeight;
    if (o.headless) return SdlRenderer::Headless(width, height, error, std::move(early));
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    context.window = SDL_CreateWindow("Brain Sprouts", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!context.window) {
        error = std::string("SDL can't open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(context.window, 480, 320);
    FillDisplayIfUnmanaged(context.window, context.windowed, width, height);
    icon.SetOn(context.window);
    return SdlRenderer::ForWindow(context.window, error, std::move(early));
}
}  // namespace

std::unique_ptr<SdlBackends> SdlBackends::Create(const SdlOptions& o, std::string& error) {
    std::unique_ptr<SdlBackends> b(new SdlBackends());
    Impl& s = *b->impl_;
    s.context.headless = o.headless;
    SetStartHints(o.headless);
    CatchQuitSignals();
    std::optional<NoComposeTableWhileSdlStarts> noComposeTable;
    if (!o.headless) noComposeTable.emplace();
    // The image and font libraries open first: the first screen's pictures below wait for the
    // one, its first texts for the other.
    LoadImagesInBackground();
    LoadFontsInBackground();
    IconRaster icon;
    if (!o.headless) icon.Start();
    // Fontconfig's first lookup loads its config: done beside SDL's start and the window's.
    std::future<FontLookup> latinFiles = FindFontFilesInBackground(FamilyOf(FontFace::Latin));
    // So is the loading of the sound library.
    std::future<MixerLibrary> mixer = o.audio ? LoadMixerInBackground() : std::future<MixerLibrary>();
    // And so are the first screen's largest pictures.
    std::unique_ptr<SdlRenderer> early = SdlRenderer::Unattached(o.cacheDir);
    for (const SdlOptions::Picture& p : o.firstPictures) early->PreparePicture(p.texture, p.rect);
    const bool started = StartSdl(o, error);
    // SDL_Quit is due once SDL is up, even where the run can't use it (no display).
    s.sdlUp = SDL_WasInit(0) != 0;
    if (!started) return nullptr;
    if (noComposeTable) noComposeTable->End();
    s.renderer = OpenRenderer(o, s.context, icon, std::move(early), error);
    if (!s.renderer) return nullptr;
    if (const std::string& noImages = Images().error; !noImages.empty())
        Log::Error(noImages + ": every picture is drawn as a placeholder and no screenshot can be taken");
    if (const std::string& noFonts = Fonts().error; !noFonts.empty()) Log::Error(noFonts + ": no text can be drawn");
    s.renderer->ExpectFontFiles(FontFace::Latin, std::move(latinFiles));
    s.context.renderer = s.renderer.get();
    s.input = std::make_unique<SdlInput>(s.context);
    const bool audioUp = o.audio && SDL_WasInit(SDL_INIT_AUDIO);
    s.audio = std::make_unique<SdlAudio>(audioUp, std::move(mixer));
    if (o.audio && !audioUp) Log::Info("no sound: the audio system can't start");
    s.platform = std::make_unique<SdlPlatform>(s.context, o.dataDir);
    if (o.headless) s.clock = std::make_unique<VirtualClock>();
    else s.clock = std::make_unique<SdlClock>(s.renderer->HasVsync());
    return b;
}

Backends SdlBackends::Get() {
    Impl& s = *impl_;
    return {s.renderer.get(), s.input.get(), s.audio.get(), s.platform.get(), s.clock.get()};
}
SdlRenderer& SdlBackends::Renderer() { return *impl_->renderer; }
SdlInput& SdlBackends::Input() { return *impl_->input; }
SdlAudio& SdlBackends::Audio() { return *impl_->audio; }
SdlPlatform& SdlBackends::Platform() { return *impl_->platform; }

}  // namespace bs
