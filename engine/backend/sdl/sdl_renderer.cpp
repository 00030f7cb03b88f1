#include "engine/backend/sdl/sdl_renderer.h"

#include <SDL_syswm.h>
#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/backend/sdl/image_library.h"
#include "engine/backend/sdl/pixel_formats.h"
#include "engine/backend/sdl/quad_mesh.h"
#include "engine/backend/sdl/svg_bands.h"
#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/core/workers.h"
#include "engine/platform/atomic_file.h"
#include "engine/render/frame_hash.h"

namespace bs {

namespace {

// A picture off screen this long is dropped (a screen's pictures are kept through a short visit
// elsewhere, and a size an animation passes through stays for its way back).
constexpr double kUnusedSeconds = 3;
constexpr int kMaxRaster = 4096;
// Rasters kept on disk between runs: about the pictures of a dozen screens at 1280 x 800.
constexpr uint64_t kDiskCacheBytes = 64ull << 20;
constexpr int kDiskCacheMinSide = 96;
// Pictures this large are rasterised in bands at once, one a core up to this many (more bands
// spend more on reading the file again than they save), and no fewer than the least: with two
// cores, which the frames and the other pictures share, four bands still end together where
// two would leave one waiting behind the rest.
constexpr int kBandedMinSide = 640;
constexpr unsigned kMinBands = 4, kMaxBands = 8;
// A copy of a picture is cut in bands of at least this many pixels (a band costs a thread).
constexpr int64_t kBandPixels = 1 << 20;
// A frame whose changes reach over more of the screen than this is drawn whole: putting back
// and drawing again that much costs about as much, and the kept copy would rarely serve.
constexpr int64_t kMaxPartialShare = 3;  // a third

// The cores this process may run on: a CPU set or a container may leave it fewer than the
// machine has.
unsigned UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// A magenta rounded box with a darker rim: what a missing picture looks like.
SDL_Surface* MakePlaceholder() {
    constexpr int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const float half = n / 2.0f, radius = n * 0.22f, rim = n * 0.08f;
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < n; ++x) {
            // Signed distance to the rounded square's edge (negative inside).
            const float qx = std::fabs(x + 0.5f - half) - (half - radius - 0.5f);
            const float qy = std::fabs(y + 0.5f - half) - (half - radius - 0.5f);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
            const float inRim = std::clamp(d + rim + 0.5f, 0.0f, 1.0f);
            uint8_t* p = row + x * 4;
            p[0] = static_cast<uint8_t>(240 - inRim * 100);
            p[1] = static_cast<uint8_t>(80 - inRim * 40);
            p[2] = static_cast<uint8_t>(220 - inRim * 80);
            p[3] = static_cast<uint8_t>(alpha * 255);
        }
    }
    return s;
}

}  // namespace

int SdlRenderer::SizeBucket(float pixels) {
    // A size a float's rounding puts a hair over a whole pixel is that pixel: a backdrop that
    // covers 1280 pixels comes out at 1280.0001, and would be rasterised a bucket larger, then
    // scaled down on every draw.
    const int p = static_cast<int>(std::ceil(std::max(pixels - 0.01f, 1.0f)));
    const int step = p <= 256 ? 16 : p <= 512 ? 32 : 64;
    return std::min(kMaxRaster, (p + step - 1) / step * step);
}

namespace {
// Whether OpenGL on this window would be drawn by the CPU anyway: an X server without direct
// rendering (DRI2 or DRI3, as on a virtual X server) leaves Mesa to its software rasteriser.
// That "accelerated" renderer then takes a fifth of a second to start (LLVM and shaders), keeps
// tens of megabytes more and draws no faster than SDL's own software renderer.
bool GlWouldBeSoftware(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    int opcode = 0, event = 0, error = 0;
    Display* display = info.info.x11.display;
    return !XQueryExtension(display, "DRI3", &opcode, &event, &error) && !XQueryExtension(display, "DRI2", &opcode, &event, &error);
#else
    (void)window;
    return false;
#endif
}
}  // namespace

// Its workers rasterise pictures from the first frame (or from a preparation) on.
SdlRenderer::SdlRenderer() { HoldWorkerPixelFormats(); }

std::unique_ptr<SdlRenderer> SdlRenderer::Unattached(const std::string& rasterCacheFolder) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->SetRasterCache(rasterCacheFolder);
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, std::string& error, std::unique_ptr<SdlRenderer> early) {
    std::unique_ptr<SdlRenderer> r = early ? std::move(early) : std::unique_ptr<SdlRenderer>(new SdlRenderer());
    r->window_ = window;
    // SDL_RENDER_DRIVER, when set, names the renderer to use.
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = !(chosen && *chosen) && GlWouldBeSoftware(window);
    const bool softwareChosen = chosen && SDL_strcasecmp(chosen, "software") == 0;
    // The software renderer draws into the window's own shared-memory picture; left to itself,
    // SDL would first open a test window with OpenGL to decide how to show it, and keep the GL
    // driver loaded for the run (about 100 MB more). A framebuffer choice of the user's own stays.
    if ((software || softwareChosen) && !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 kind = chosen && *chosen ? 0u : static_cast<Uint32>(software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    r->renderer_ = SDL_CreateRenderer(window, -1, kind | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (r->renderer_) Log::Info(std::string("renderer: ") + r->DriverName() + (software ? " (OpenGL here would be software as well)" : ""));
    if (!r->renderer_) {
        Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        error = std::string("SDL can't make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    r->text_.SetRenderer(r->renderer_);
    SDL_RendererInfo info;
    r->softwareWindow_ = SDL_GetRendererInfo(r->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    r->EnsureFrameTarget();
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Headless(int width, int height, std::string& error, std::unique_ptr<SdlRenderer> early) {
    std::unique_ptr<SdlRenderer> r = early ? std::move(early) : std::unique_ptr<SdlRenderer>(new SdlRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    r->renderer_ = r->surface_ ? SDL_CreateSoftwareRenderer(r->surface_) : nullptr;
    if (!r->renderer_) {
        error = std::string("SDL can't make a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    r->text_.SetRenderer(r->renderer_);
    return r;
}

double SdlRenderer::TrimCaches(double now) {
    // Drawn in the last drawn frame: on screen now, whether this frame was drawn or skipped.
    auto onScreen = [&](const Cached& c) { return c.lastFrame + 1 >= frame_count_; };
    double next = std::numeric_limits<double>::infinity();
    uint64_t bytes = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        Cached& c = it->second;
        if (onScreen(c) || c.lastSeen < 0) c.lastSeen = now;
        if (now - c.lastSeen >= kUnusedSeconds) {
            Release(c);
            it = cache_.erase(it);
            continue;
        }
        if (!onScreen(c)) next = std::min(next, c.lastSeen + kUnusedSeconds);
        bytes += static_cast<uint64_t>(c.w) * static_cast<uint64_t>(c.h) * 4;
        ++it;
    }
    // Over the budget: the pictures off screen longest go first; those on screen always stay.
    while (bytes > pictureBudget_) {
        auto oldest = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (!onScreen(it->second) && (oldest == cache_.end() || it->second.lastSeen < oldest->second.lastSeen)) oldest = it;
        if (oldest == cache_.end()) break;
        bytes -= static_cast<uint64_t>(oldest->second.w) * static_cast<uint64_t>(oldest->second.h) * 4;
        Release(oldest->second);
        cache_.erase(oldest);
    }
    // A preparation that no frame took (the finger left the button) goes as well.
    for (auto it = prepared_.begin(); it != prepared_.end();) {
        Prepared& p = it->second;
        if (p.askedAt < 0) p.askedAt = now;
        if (now - p.askedAt >= kUnusedSeconds) {
            Let(it->first, p.longSide, p.surface.get());  // kept on disk: the next finger there finds it
            it = prepared_.erase(it);
            continue;
        }
        next = std::min(next, p.askedAt + kUnusedSeconds);
        ++it;
    }
    // Texts are small and bounded: they go at whatever frame comes next, without a wake of
    // their own (a running timer leaves an old time behind every second).
    text_.TrimCaches(now);
    // The kept copy of a frame is a whole screen: it goes once frames no longer use it.
    if (snapshotTexture_ || snapshotSurface_) {
        if (snapshotFrame_ + 1 >= frame_count_ || snapshotSeen_ < 0) snapshotSeen_ = now;
        if (now - snapshotSeen_ >= kUnusedSeconds) DropSnapshot();
        else if (snapshotFrame_ + 1 < frame_count_) next = std::min(next, snapshotSeen_ + kUnusedSeconds);
    }
    return next;
}

uint64_t SdlRenderer::CachedPictureBytes() const {
    uint64_t bytes = 0;
    for (const auto& [key, c] : cache_) bytes += static_cast<uint64_t>(c.w) * static_cast<uint64_t>(c.h) * 4;
    return bytes;
}

SdlRenderer::~SdlRenderer() {
    DropCaches();
    DropSnapshot();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::DropCaches() {
    for (auto& [path, p] : prepared_) Let(path, p.longSide, p.surface.get());
    prepared_.clear();
    text_.SetRenderer(nullptr);
    for (auto& [key, c] : cache_) Release(c);
    cache_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    placeholder_ = nullptr;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    frameW_ = frameH_ = 0;
    DropSnapshot();
}

void SdlRenderer::DropSnapshot() {
    if (snapshotTexture_) SDL_DestroyTexture(snapshotTexture_);
    if (snapshotSurface_) SDL_FreeSurface(snapshotSurface_);
    snapshotTexture_ = nullptr;
    snapshotSurface_ = nullptr;
    snapshotValid_ = false;
    snapshotSeen_ = -1;
}

void SdlRenderer::ForgetPictures() {
    for (auto& [key, c] : cache_) Release(c);
    cache_.clear();
    text_.SetRenderer(renderer_);
    needsRedraw_ = true;
    snapshotValid_ = false;
}

void SdlRenderer::ResizeHeadless(int width, int height) {
    if (!surface_ || width <= 0 || height <= 0) return;
    DropCaches();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    text_.SetRenderer(renderer_);
    hasFrame_ = false;
}

const char* SdlRenderer::DriverName() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "none";
}

bool SdlRenderer::HasVsync() const {
    SDL_RendererInfo info;
    return window_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

Vec2 SdlRenderer::ScreenSize() const {
    if (surface_) return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlRenderer::NeedsRedraw() const {
    if (needsRedraw_ || !hasFrame_) return true;
    if (!window_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w != frameW_ || h != frameH_;
}

void SdlRenderer::EnsureFrameTarget() {
    if (!window_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The software renderer draws into the window's own picture, which SDL keeps between
    // presents and which can be read back: a frame texture would only be one more screen of
    // memory, and one more copy of every frame.
    if (softwareWindow_) {
        if (w != frameW_ || h != frameH_) DropSnapshot();
        frameW_ = w;
        frameH_ = h;
        return;
    }
    if (frame_ && w == frameW_ && h == frameH_) return;
    if (frame_) SDL_DestroyTexture(frame_);
    DropSnapshot();
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // Copied as it is, to the window and to the kept copy: nothing under it to blend with.
    if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frameW_ = w;
    frameH_ = h;
    if (!frame_) Log::Warning(std::string("no frame texture (") + SDL_GetError() + "); screenshots of the window are off");
}

void SdlRenderer::BeginFrame(Color clear) {
    EnsureFrameTarget();
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    // The frame's drawing is kept until its end, so the pictures it misses are rasterised
    // together and the frame can tell what changed; the clear waits too.
    clear_ = clear;
    deferring_ = true;
}

void SdlRenderer::EndFrame() {
    const bool partly = FlushDeferred();
    text_.EndFrame();
    ++frame_count_;
    if (window_) Present(drawnBox_, partly);
    else SDL_RenderFlush(renderer_);
    hasFrame_ = true;
    needsRedraw_ = false;
}

int64_t SdlRenderer::LastDrawnArea() const {
    if (drawnBoxes_.empty()) return drawnBox_.Area();
    int64_t area = 0;
    for (const PixelBox& b : drawnBoxes_) area += b.Area();
    return area;
}

void SdlRenderer::Present(const PixelBox& box, bool partly) {
    if (partly && softwareWindow_) {
        // The window's own picture holds the frame; the X server gets only the boxes redrawn.
        if (box.Empty()) return;
        std::vector<SDL_Rect> rects;
        for (const PixelBox& b : drawnBoxes_) rects.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    if (!frame_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    // A GPU's back buffer holds nothing after a present: it gets the whole frame each time.
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

SDL_Surface* SdlRenderer::DrawnSurface() const {
    if (surface_) return surface_;
    return softwareWindow_ && window_ ? SDL_GetWindowSurface(window_) : nullptr;
}

bool SdlRenderer::TakeSnapshot() {
    if (SDL_Surface* drawn = DrawnSurface()) {
        if (snapshotSurface_ && (snapshotSurface_->w != drawn->w || snapshotSurface_->h != drawn->h)) DropSnapshot();
        if (!snapshotSurface_) snapshotSurface_ = SDL_CreateRGBSurfaceWithFormat(0, drawn->w, drawn->h, 32, drawn->format->format);
        if (!snapshotSurface_) return false;
        SDL_RenderFlush(renderer_);
        SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_NONE);
        SDL_Rect from{0, 0, drawn->w, drawn->h}, to = from;
        // Both the size of the frame: nothing to clip.
        return SDL_LowerBlit(drawn, &from, snapshotSurface_, &to) == 0;
    }
    if (!frame_) return false;
    if (!snapshotTexture_) {
        snapshotTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, frameW_, frameH_);
        if (!snapshotTexture_) return false;
        SDL_SetTextureBlendMode(snapshotTexture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(snapshotTexture_, SDL_ScaleModeNearest);
    }
    SDL_SetRenderTarget(renderer_, snapshotTexture_);
    const int rc = SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, frame_);
    return rc == 0;
}

void SdlRenderer::RestoreSnapshot(const PixelBox& box) {
    if (box.Empty()) return;
    SDL_Rect from{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0}, to = from;
    if (snapshotSurface_) {
        SDL_Surface* drawn = DrawnSurface();
        if (!drawn) return;
        SDL_RenderFlush(renderer_);
        SDL_SetSurfaceBlendMode(snapshotSurface_, SDL_BLENDMODE_NONE);
        SDL_LowerBlit(snapshotSurface_, &from, drawn, &to);  // the box lies within both
        return;
    }
    SDL_RenderCopy(renderer_, snapshotTexture_, &from, &to);
}

bool SdlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!hasFrame_ || (window_ && !frame_ && !softwareWindow_)) return false;
    const Vec2 size = surface_ ? ScreenSize() : Vec2{static_cast<float>(frameW_), static_cast<float>(frameH_)};
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    rgba.resize(static_cast<size_t>(width) * height * 4);
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
    return rc == 0;
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h)) return false;
    std::error_code ec;
    const auto parent = std::filesystem::path(pngPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Encoded in memory, then written like every other file of the game: atomically, never
    // through a link that stands at the path.
    std::string png;
    SDL_RWops* out = SDL_AllocRW();
    bool ok = out != nullptr;
    if (ok) {
        out->type = SDL_RWOPS_UNKNOWN;
        out->hidden.unknown.data1 = &png;
        out->size = [](SDL_RWops* rw) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); };
        out->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); };
        out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
            static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
            return count;
        };
        out->close = [](SDL_RWops* rw) -> int {
            SDL_FreeRW(rw);
            return 0;
        };
        ok = Images().SavePNG_RW(s, out, 1) == 0;
        if (!ok) Log::Error(pngPath + ": the screenshot can't be encoded: " + SDL_GetError());
    }
    SDL_FreeSurface(s);
    if (!ok) return false;
    std::string error;
    if (!WriteFileAtomically(pngPath, png, error)) {
        Log::Error(pngPath + ": the screenshot can't be written: " + error);
        return false;
    }
    return true;
}

void SdlRenderer::SetRasterCache(const std::string& folder, RasterCache::Packing packing) {
    // Preparations under way read and write the cache they started with.
    for (auto& [path, p] : prepared_)
        if (p.surface.valid()) p.surface.wait();
    diskCache_ = std::make_unique<RasterCache>(folder, kDiskCacheBytes, packing);
}

SdlRenderer::Loaded SdlRenderer::LoadSurface(const std::string& path, int longSide) const {
    // Small pictures rasterise about as fast as their file is read back.
    const bool keep = diskCache_ && diskCache_->Enabled() && longSide >= kDiskCacheMinSide;
    if (keep) {
        RasterCache::Opacity opacity = RasterCache::Opacity::Unknown;
        if (SDL_Surface* kept = diskCache_->Load(path, longSide, &opacity))
            return {kept, false, opacity == RasterCache::Opacity::Unknown ? EveryPixelOpaque(kept) : opacity == RasterCache::Opacity::Opaque};
    }
    // Read here, through the bounded reader: the image library gets bytes of a plain file of a
    // picture's size, never a path where a FIFO or a device may stand.
    std::string text;
    if (const FileRead read = ReadBoundedFile(path, FileCap::kPicture, text); !read) {
        SDL_SetError("%s", read.problem.c_str());
        return {};
    }
    SDL_Surface* s = nullptr;
    if (longSide >= kBandedMinSide) {
        // A backdrop: the screen waits for it, so it is cut into bands rasterised side by side
        // (in one band where there is one core: the same size, the same pixels).
        static const int bands = UsableCores() < 2 ? 1 : static_cast<int>(std::clamp(UsableCores(), kMinBands, kMaxBands));
        s = RasteriseSvgInBands(text, longSide, bands);
    }
    if (!s && !text.empty())
        if (SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))) {
            s = longSide == 0 ? Images().Load_RW(rw, 0) : Images().LoadSizedSVG_RW(rw, longSide, longSide);
            SDL_RWclose(rw);
        }
    // In the frame's own format, the software renderer blends without converting each pixel.
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = converted;
    }
    return {s, keep && s, s && EveryPixelOpaque(s)};
}

SdlRenderer::Cached* SdlRenderer::Store(uint64_t key, const std::string& path, int longSide, Loaded loaded, const char* error) {
    // Found by whichever thread read the disk cache; said here, on the frame's thread.
    if (diskCache_)
        for (const std::string& problem : diskCache_->TakeProblems()) Log::Warning(problem);
    SDL_Surface* s = loaded.surface;
    Cached c;
    c.lastFrame = frame_count_;
    if (s) {
        c.w = s->w;
        c.h = s->h;
        c.opaque = loaded.opaque;
        if (KeepsOwnPixels(loaded)) {
            c.surface = s;  // a texture is made of it only for a draw that is no plain copy
        } else {
            c.texture = MakeTexture(s);
            // Written for the next run by the cache's worker, after this frame has its texture.
            Let(path, longSide, loaded);
        }
        ++rasterised_;
    } else {
        const uint64_t pathKey = std::hash<std::string>{}(path);
        // Without the image library every picture fails: that was said once, at the start.
        if (Images().error.empty() && std::find(reportedBroken_.begin(), reportedBroken_.end(), pathKey) == reportedBroken_.end()) {
            reportedBroken_.push_back(pathKey);
            Log::Error(path + ": the picture can't be rasterised (" + error + "); a placeholder is drawn");
        }
    }
    return &cache_.emplace(key, c).first->second;
}

void SdlRenderer::Let(const std::string& path, int longSide, Loaded loaded) {
    if (loaded.rasterised)
        diskCache_->StoreLater(path, longSide, loaded.surface, loaded.opaque ? RasterCache::Opacity::Opaque : RasterCache::Opacity::Translucent);
    else if (loaded.surface) SDL_FreeSurface(loaded.surface);
}

SdlRenderer::Cached* SdlRenderer::Raster(uint64_t key, const std::string& path, int longSide) {
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.lastFrame = frame_count_;
        return &it->second;
    }
    Loaded loaded;
    if (std::future<Loaded>* prepared = PreparedFor(path, longSide)) {
        loaded = prepared->get();
        prepared_.erase(path);
        ++preparedUsed_;
    } else {
        loaded = LoadSurface(path, longSide);
    }
    return Store(key, path, longSide, loaded, loaded.surface ? "" : SDL_GetError());
}

std::future<SdlRenderer::Loaded>* SdlRenderer::PreparedFor(const std::string& path, int longSide) {
    auto p = prepared_.find(path);
    return p != prepared_.end() && p->second.longSide == longSide ? &p->second.surface : nullptr;
}

void SdlRenderer::PreparePicture(const Texture* texture, const Rect& rect) {
    TextureDrawCmd cmd;
    cmd.texture = texture;
    cmd.rect = rect;
    uint64_t key = 0;
    const std::string* path = nullptr;
    int longSide = 0;
    if (!TextureRaster(cmd, key, path, longSide) || !path || cache_.count(key) || PreparedFor(*path, longSide)) return;
    // The same raster the frame would make (and keep on disk), made beside whatever the frames
    // do meanwhile. The worker keeps its own copy of the path: the texture asset it came from
    // may be let go (a scene left) before the raster is done.
    Prepared& p = prepared_[*path];
    if (p.surface.valid())
        Let(*path, p.longSide, p.surface.get());  // the same file at another size
    p.longSide = longSide;
    p.askedAt = -1;
    p.surface = StartInBackground([this, file = *path, longSide] { return LoadSurface(file, longSide); });
}

void SdlRenderer::RasterMissing() {
    jobs_.clear();
    auto want = [&](uint64_t key, const std::string* path, int longSide) {
        // No path: a sprite of a collection that could not be read, drawn as the placeholder.
        if (!path || cache_.count(key)) return;
        std::future<Loaded>* prepared = path ? PreparedFor(*path, longSide) : nullptr;
        for (const RasterJob& j : jobs_) {
            if (j.key == key) return;
            if (j.prepared == prepared) prepared = nullptr;  // one draw takes it, the other rasterises
        }
        jobs_.push_back({key, path, longSide, {}, {}, prepared});
    };
    for (const Deferred& d : deferred_) {
        uint64_t key = 0;
        const std::string* path = nullptr;
        int longSide = 0;
        if (d.kind == Deferred::Kind::Sprite && SpriteRaster(d.sprite, key, path, longSide)) want(key, path, longSide);
        if (d.kind == Deferred::Kind::Texture && TextureRaster(d.texture, key, path, longSide)) want(key, path, longSide);
    }
    // A new screen brings many pictures at once: they are rasterised side by side.
    if (jobs_.size() < 2) return;
    static const unsigned cores = UsableCores();
    const unsigned threads = std::min<unsigned>({4u, cores, static_cast<unsigned>(jobs_.size())});
    std::atomic<size_t> next{0};
    RunSideBySide(threads, [&](unsigned) {
        for (size_t i; (i = next.fetch_add(1)) < jobs_.size();) {
            RasterJob& j = jobs_[i];
            j.loaded = j.prepared ? j.prepared->get() : LoadSurface(*j.path, j.longSide);
            if (!j.loaded.surface) j.error = SDL_GetError();
        }
    });
    for (RasterJob& j : jobs_) {
        if (j.prepared) {
            prepared_.erase(*j.path);
            ++preparedUsed_;
        }
        Store(j.key, *j.path, j.longSide, j.loaded, j.error.c_str());
    }
}

SDL_Texture* SdlRenderer::Placeholder() {
    if (placeholder_) return placeholder_;
    if (SDL_Surface* s = MakePlaceholder()) {
        placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (placeholder_) {
            SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeLinear);
        }
    }
    return placeholder_;
}

void SdlRenderer::Release(Cached& c) {
    if (c.texture) SDL_DestroyTexture(c.texture);
    if (c.surface) SDL_FreeSurface(c.surface);
    c.texture = nullptr;
    c.surface = nullptr;
}

bool SdlRenderer::KeepsOwnPixels(const Loaded& loaded) const {
    // A large opaque picture read back from the disk cache, for a renderer that draws into a
    // surface: its pixels are copied straight from the read, rather than into a texture first
    // (at 3840 x 2160 that copy, into fresh memory, took 20 to 50 ms of the first frame).
    const SDL_Surface* s = loaded.surface;
    return DrawnSurface() && loaded.opaque && !loaded.rasterised && std::max(s->w, s->h) >= kBandedMinSide;
}

SDL_Texture* SdlRenderer::MakeTexture(SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

void SdlRenderer::ToTexture(Cached& c) {
    if (!c.surface) return;
    // Drawn some other way than copied (tinted, scaled, turned): a texture from now on.
    c.texture = MakeTexture(c.surface);
    SDL_FreeSurface(c.surface);
    c.surface = nullptr;
}

bool SdlRenderer::CopiedAsItIs(Cached& c, const TextureDrawCmd& cmd) {
    SDL_Surface* drawn = c.surface ? DrawnSurface() : nullptr;
    if (!drawn) return false;
    // The copy SDL's software renderer makes of an untinted opaque texture shown at its own
    // size: the rectangle cut to whole pixels as it cuts it, blitted without blending.
    const SDL_Color tint = ToSdl(cmd.tint);
    const Rect& r = cmd.rect;
    SDL_Rect to{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
    if ((tint.r & tint.g & tint.b & tint.a) != 255 || to.w != c.w || to.h != c.h) return false;
    // The part on the screen, as the blit would clip it.
    const int x0 = std::max(0, to.x), y0 = std::max(0, to.y);
    const int x1 = std::min(drawn->w, to.x + to.w), y1 = std::min(drawn->h, to.y + to.h);
    if (c.keptBottom >= 0 && (y0 - to.y < c.keptTop || y1 - to.y > c.keptBottom)) return false;  // rows let go
    // The draws before it are queued: they go first.
    SDL_RenderFlush(renderer_);
    if (x1 <= x0 || y1 <= y0) return true;
    // A screen's worth is copied in bands side by side: the first frame's pages of the window
    // picture are touched for the first time here, and that costs more than the copy. Each band
    // blits between surfaces of its own over the same pixels, so no blit state is shared.
    const int64_t pixels = int64_t{x1 - x0} * (y1 - y0);
    const int bands = static_cast<int>(std::min<int64_t>({std::min(UsableCores(), kMinBands), pixels / kBandPixels + 1, y1 - y0}));
    std::vector<SDL_Surface*> from(static_cast<size_t>(bands)), into(static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        const int top = y0 + (y1 - y0) * b / bands, bottom = y0 + (y1 - y0) * (b + 1) / bands;
        auto* src = static_cast<uint8_t*>(c.surface->pixels) + static_cast<size_t>(top - to.y) * static_cast<size_t>(c.surface->pitch) +
                    static_cast<size_t>(x0 - to.x) * 4;
        auto* dst = static_cast<uint8_t*>(drawn->pixels) + static_cast<size_t>(top) * static_cast<size_t>(drawn->pitch) + static_cast<size_t>(x0) * 4;
        from[static_cast<size_t>(b)] = SDL_CreateRGBSurfaceWithFormatFrom(src, x1 - x0, bottom - top, 32, c.surface->pitch, c.surface->format->format);
        into[static_cast<size_t>(b)] = SDL_CreateRGBSurfaceWithFormatFrom(dst, x1 - x0, bottom - top, 32, drawn->pitch, drawn->format->format);
        if (from[static_cast<size_t>(b)]) SDL_SetSurfaceBlendMode(from[static_cast<size_t>(b)], SDL_BLENDMODE_NONE);
    }
    RunSideBySide(static_cast<unsigned>(bands), [&](unsigned b) {
        SDL_Surface *f = from[b], *i = into[b];
        if (!f || !i) return;
        SDL_Rect all{0, 0, f->w, f->h}, same = all;
        SDL_LowerBlit(f, &all, i, &same);
    });
    for (int b = 0; b < bands; ++b) {
        SDL_FreeSurface(from[static_cast<size_t>(b)]);
        SDL_FreeSurface(into[static_cast<size_t>(b)]);
    }
    if (c.keptBottom < 0) KeepOnlyRows(c, y0 - to.y, y1 - to.y);
    return true;
}

void SdlRenderer::KeepOnlyRows(Cached& c, int top, int bottom) {
    // A backdrop covers the screen and reaches past two of its edges: the rows past them are
    // never shown while the screen keeps its size, and their memory goes back to the system.
#if defined(__linux__)
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    auto* pixels = static_cast<uint8_t*>(c.surface->pixels);
    const size_t pitch = static_cast<size_t>(c.surface->pitch);
    auto letGo = [&](uint8_t* from, uint8_t* to) {
        const uintptr_t a = (reinterpret_cast<uintptr_t>(from) + page - 1) / page * page, b = reinterpret_cast<uintptr_t>(to) / page * page;
        if (b > a) madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED);
    };
    letGo(pixels, pixels + static_cast<size_t>(top) * pitch);
    letGo(pixels + static_cast<size_t>(bottom) * pitch, pixels + static_cast<size_t>(c.surface->h) * pitch);
    c.keptTop = top;
    c.keptBottom = bottom;
#else
    (void)c, (void)top, (void)bottom;
#endif
}

SDL_Texture* SdlRenderer::ToDraw(const Cached& c, Color tint) {
    if (c.texture && c.opaque) SDL_SetTextureBlendMode(c.texture, ToSdl(tint).a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return c.texture;
}

void SdlRenderer::DrawQuad(SDL_Texture* texture, const Vec2 corners[4], Color color) {
    const SDL_Color c = ToSdl(color);
    if (!surface_ && !softwareWindow_) {
        // A GPU draws a triangle of any size.
        static constexpr float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) vertices[i] = SDL_Vertex{{corners[i].x, corners[i].y}, c, {u[i], v[i]}};
        static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
        return;
    }
    int w = 1, h = 1;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const Vec2 size = ScreenSize();
    MeshQuad(corners, c, std::max(w, h), {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)}, mesh_);
    if (mesh_.indices.empty()) return;
    SDL_RenderGeometry(renderer_, texture, mesh_.vertices.data(), static_cast<int>(mesh_.vertices.size()), mesh_.indices.data(),
                       static_cast<int>(mesh_.indices.size()));
}

bool SdlRenderer::SpriteRaster(const SpriteDrawCmd& cmd, uint64_t& key, const std::string*& path, int& longSide) const {
    const Vec2* k = cmd.corners;
    // Nothing of it on the screen: no raster, no draw.
    const Vec2 screen = ScreenSize();
    const float minX = std::min({k[0].x, k[1].x, k[2].x, k[3].x}), maxX = std::max({k[0].x, k[1].x, k[2].x, k[3].x});
    const float minY = std::min({k[0].y, k[1].y, k[2].y, k[3].y}), maxY = std::max({k[0].y, k[1].y, k[2].y, k[3].y});
    if (maxX < 0 || maxY < 0 || minX > screen.x || minY > screen.y) return false;
    const float side = std::max(Distance(k[0], k[1]), Distance(k[0], k[3]));
    if (side < 0.5f) return false;
    const SpriteCollection* coll = cmd.collection;
    if (!coll || coll->placeholder || cmd.spriteIndex < 0 || cmd.spriteIndex >= static_cast<int>(coll->sprites.size())) {
        path = nullptr;
        return true;
    }
    longSide = SizeBucket(side);
    key = (uint64_t{coll->id} << 32) | (static_cast<uint64_t>(cmd.spriteIndex & 0xffff) << 16) | static_cast<uint64_t>(longSide);
    path = &coll->sprites[static_cast<size_t>(cmd.spriteIndex)].path;
    return true;
}

void SdlRenderer::DrawSprite(const SpriteDrawCmd& cmd) {
    if (deferring_) {
        Deferred& d = deferred_.emplace_back();
        d.kind = Deferred::Kind::Sprite;
        d.sprite = cmd;
        return;
    }
    uint64_t key = 0;
    const std::string* path = nullptr;
    int longSide = 0;
    if (!SpriteRaster(cmd, key, path, longSide)) return;
    SDL_Texture* texture = nullptr;
    if (path) {
        Cached* c = Raster(key, *path, longSide);
        ToTexture(*c);
        texture = ToDraw(*c, cmd.color);
    }
    if (!texture) {
        texture = Placeholder();
        if (texture) SDL_SetTextureColorMod(texture, 255, 255, 255);
    }
    DrawQuad(texture, cmd.corners, cmd.color);
}

bool SdlRenderer::TextureRaster(const TextureDrawCmd& cmd, uint64_t& key, const std::string*& path, int& longSide) const {
    const Rect& r = cmd.rect;
    const Texture* t = cmd.texture;
    if (r.width <= 0 || r.height <= 0 || !t || t->placeholder || t->width <= 0 || t->height <= 0) return false;
    const float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
    const bool png = EndsWith(t->path, ".png");
    const bool nine = !cmd.srcBorder.IsZero();
    // Nine-slice textures are rasterised where their corners come out at the asked size, so the
    // corners stay crisp; stretched ones at the size of the rectangle (in size buckets).
    float scale = std::max(r.width / tw, r.height / th);
    if (nine && !cmd.dstBorder.IsZero()) {
        scale = 0;
        const NineSlice& s = cmd.srcBorder;
        const NineSlice& d = cmd.dstBorder;
        for (auto [src, dst] : {std::pair{s.left, d.left}, {s.right, d.right}, {s.top, d.top}, {s.bottom, d.bottom}})
            if (src > 0) scale = std::max(scale, dst / src);
        if (scale <= 0) scale = std::max(r.width / tw, r.height / th);
    }
    longSide = 0;
    if (!png) {
        const float pixels = std::max(tw, th) * scale;
        longSide = nine ? std::clamp(static_cast<int>(std::ceil(pixels - 0.01f)), 1, kMaxRaster) : SizeBucket(pixels);
    }
    key = (1ull << 63) | (uint64_t{t->id} << 20) | static_cast<uint64_t>(longSide);
    path = &t->path;
    return true;
}

void SdlRenderer::DrawTexture(const TextureDrawCmd& cmd) {
    if (deferring_) {
        Deferred& d = deferred_.emplace_back();
        d.kind = Deferred::Kind::Texture;
        d.texture = cmd;
        return;
    }
    const Rect& r = cmd.rect;
    if (r.width <= 0 || r.height <= 0) return;
    const Texture* t = cmd.texture;
    if (!t || t->placeholder || t->width <= 0 || t->height <= 0) {
        DrawPlaceholder(r, cmd.tint, true);
        return;
    }
    const bool nine = !cmd.srcBorder.IsZero();
    uint64_t key = 0;
    const std::string* path = nullptr;
    int longSide = 0;
    TextureRaster(cmd, key, path, longSide);
    Cached* c = Raster(key, *path, longSide);
    if (!nine && CopiedAsItIs(*c, cmd)) return;
    if (c->surface && c->keptBottom >= 0) {
        // Shown otherwise than before (the window grew taller, or a tint): read again whole.
        Release(*c);
        cache_.erase(key);
        c = Raster(key, *path, longSide);
        if (!nine && CopiedAsItIs(*c, cmd)) return;
    }
    ToTexture(*c);
    SDL_Texture* texture = ToDraw(*c, cmd.tint);
    if (!texture) {
        DrawPlaceholder(r, cmd.tint, false);
        return;
    }
    const SDL_Color tint = ToSdl(cmd.tint);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    if (!nine) {
        const SDL_FRect dst{r.x, r.y, r.width, r.height};
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        return;
    }
    DrawNineSlice(texture, *c, cmd);
}

void SdlRenderer::DrawPlaceholder(const Rect& r, Color tint, bool untinted) {
    const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    if (SDL_Texture* p = Placeholder()) {
        if (untinted) SDL_SetTextureColorMod(p, 255, 255, 255);
        DrawQuad(p, corners, tint);
    }
}

void SdlRenderer::DrawNineSlice(SDL_Texture* texture, const Cached& cached, const TextureDrawCmd& cmd) {
    const Rect& r = cmd.rect;
    const Cached* c = &cached;
    const float tw = static_cast<float>(cmd.texture->width), th = static_cast<float>(cmd.texture->height);
    // Source borders in raster pixels; screen borders as asked (or as the source at the raster
    // scale), shrunk together when the rectangle is smaller than two of them.
    const float kx = static_cast<float>(c->w) / tw, ky = static_cast<float>(c->h) / th;
    const NineSlice& s = cmd.srcBorder;
    NineSlice d = cmd.dstBorder.IsZero() ? NineSlice{s.left * kx, s.top * ky, s.right * kx, s.bottom * ky} : cmd.dstBorder;
    if (d.left + d.right > r.width) {
        const float f = r.width / (d.left + d.right);
        d.left *= f;
        d.right *= f;
    }
    if (d.top + d.bottom > r.height) {
        const float f = r.height / (d.top + d.bottom);
        d.top *= f;
        d.bottom *= f;
    }
    const int sx[4] = {0, static_cast<int>(std::lround(s.left * kx)), c->w - static_cast<int>(std::lround(s.right * kx)), c->w};
    const int sy[4] = {0, static_cast<int>(std::lround(s.top * ky)), c->h - static_cast<int>(std::lround(s.bottom * ky)), c->h};
    const float dx[4] = {std::round(r.x), std::round(r.x + d.left), std::round(r.xMax() - d.right), std::round(r.xMax())};
    const float dy[4] = {std::round(r.y), std::round(r.y + d.top), std::round(r.yMax() - d.bottom), std::round(r.yMax())};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const SDL_FRect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopyF(renderer_, texture, &src, &dst);
        }
    }
}

void SdlRenderer::DrawRect(const Rect& rect, Color color) {
    if (deferring_) {
        Deferred& d = deferred_.emplace_back();
        d.kind = Deferred::Kind::Rect;
        d.rect = rect;
        d.color = color;
        return;
    }
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::DrawText(const TextDrawCmd& cmd) {
    if (deferring_) {
        Deferred& d = deferred_.emplace_back();
        d.kind = Deferred::Kind::Text;
        d.text = cmd;
        return;
    }
    text_.Draw(cmd);
}

void SdlRenderer::Draw(const Deferred& d) {
    switch (d.kind) {
        case Deferred::Kind::Sprite: DrawSprite(d.sprite); break;
        case Deferred::Kind::Texture: DrawTexture(d.texture); break;
        case Deferred::Kind::Rect: DrawRect(d.rect, d.color); break;
        case Deferred::Kind::Text: text_.Draw(d.text); break;
    }
}

void SdlRenderer::Touch(uint64_t key) {
    // A picture shown stays in use, drawn again this frame or not (texts: by Place below).
    if (auto it = cache_.find(key); it != cache_.end()) it->second.lastFrame = frame_count_;
}

PixelBox SdlRenderer::SummariseSprite(const SpriteDrawCmd& c, FrameHash& h) {
    h.Add(static_cast<const void*>(c.collection));
    h.Add(static_cast<uint64_t>(static_cast<int64_t>(c.spriteIndex)));
    for (const Vec2& p : c.corners) h.Add(p);
    h.Add(c.color);
    uint64_t key = 0;
    const std::string* path = nullptr;
    int longSide = 0;
    if (!SpriteRaster(c, key, path, longSide)) return {};
    if (path) Touch(key);
    const Vec2* k = c.corners;
    return PixelBox::Around(std::min({k[0].x, k[1].x, k[2].x, k[3].x}), std::min({k[0].y, k[1].y, k[2].y, k[3].y}),
                            std::max({k[0].x, k[1].x, k[2].x, k[3].x}), std::max({k[0].y, k[1].y, k[2].y, k[3].y}));
}

PixelBox SdlRenderer::SummariseTexture(const TextureDrawCmd& c, FrameHash& h) {
    h.Add(static_cast<const void*>(c.texture));
    h.Add(c.rect);
    h.Add(c.tint);
    for (const NineSlice& n : {c.srcBorder, c.dstBorder}) {
        h.Add(n.left, n.top);
        h.Add(n.right, n.bottom);
    }
    PixelBox box;
    if (c.rect.width > 0 && c.rect.height > 0) box = PixelBox::Around(c.rect.x, c.rect.y, c.rect.xMax(), c.rect.yMax());
    uint64_t key = 0;
    const std::string* path = nullptr;
    int longSide = 0;
    if (TextureRaster(c, key, path, longSide)) Touch(key);
    return box;
}

PixelBox SdlRenderer::SummariseText(const TextDrawCmd& c, FrameHash& h) {
    h.Add(c.text);
    h.Add(c.rect);
    h.Add(c.style.font);
    h.Add(static_cast<uint64_t>(static_cast<int64_t>(c.style.fontSize)));
    h.Add((uint64_t{c.style.bold} << 16) | (uint64_t{c.wordWrap} << 8) | (uint64_t{c.shrinkToFit} << 4) | static_cast<uint64_t>(c.anchor) << 24);
    h.Add(c.style.color);
    h.Add(c.style.outlineColor);
    h.Add(c.style.outlineWidth, 0.0f);
    SDL_Rect dst{};
    if (text_.Place(c, dst)) return {dst.x, dst.y, dst.x + dst.w, dst.y + dst.h};
    return {};
}

DrawSummary SdlRenderer::Summarise(const Deferred& d, const PixelBox& screen) {
    FrameHash h;
    h.Add(static_cast<uint64_t>(d.kind));
    PixelBox box;
    switch (d.kind) {
        case Deferred::Kind::Sprite: box = SummariseSprite(d.sprite, h); break;
        case Deferred::Kind::Texture: box = SummariseTexture(d.texture, h); break;
        case Deferred::Kind::Rect:
            h.Add(d.rect);
            h.Add(d.color);
            box = PixelBox::Around(d.rect.x, d.rect.y, d.rect.xMax(), d.rect.yMax());
            break;
        case Deferred::Kind::Text: box = SummariseText(d.text, h); break;
    }
    return {h.Value(), box.ClampedTo(screen)};
}

bool SdlRenderer::CoversScreen(const Deferred* d, const PixelBox& screen) {
    // Only where the copy is SDL's software one, whose rectangle is cut to whole pixels.
    if (!d || d->kind != Deferred::Kind::Texture || !DrawnSurface() || !d->texture.srcBorder.IsZero()) return false;
    uint64_t key = 0;
    const std::string* path = nullptr;
    int longSide = 0;
    if (!TextureRaster(d->texture, key, path, longSide)) return false;
    const auto it = cache_.find(key);
    if (it == cache_.end() || !it->second.opaque || !(it->second.texture || it->second.surface) || ToSdl(d->texture.tint).a != 255) return false;
    const Rect& r = d->texture.rect;
    const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    return x <= screen.x0 && y <= screen.y0 && x + static_cast<int>(r.width) >= screen.x1 && y + static_cast<int>(r.height) >= screen.y1;
}

bool SdlRenderer::FlushDeferred() {
    deferring_ = false;
    RasterMissing();
    const Vec2 size = ScreenSize();
    const PixelBox screen{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
    drawnNow_.clear();
    for (const Deferred& d : deferred_) drawnNow_.push_back(Summarise(d, screen));
    // Against the last frame, which still shows where the picture is kept: in the frame
    // texture or the surface, with the same clear colour and size, not marked stale.
    FrameHash key;
    key.Add(clear_);
    key.Add(size);
    const bool kept = hasFrame_ && !needsRedraw_ && key.Value() == frameKey_ && CanSkipUnchangedFrames();
    frameKey_ = key.Value();
    if (!kept) {
        drawnBefore_.clear();
        snapshotValid_ = false;
    }
    const FrameDamage damage = FindDamage(drawnBefore_, drawnNow_);
    auto small = [&](const std::vector<PixelBox>& boxes) { return SmallShareOf(boxes, screen); };

    bool partly = false;
    PixelBox box = screen;
    drawnBoxes_.clear();
    // Where a whole redraw takes the kept copy anew; the end: nowhere.
    size_t retakeAt = deferred_.size();
    if (damage.comparable && damage.any && snapshotValid_ && damage.first >= snapshotBase_) {
        std::vector<PixelBox> grown = GrowApartOverLaterDraws(drawnNow_, snapshotBase_, damage.boxes);
        // A change well above the kept copy's base (the showing hand over the cards) grows over
        // every draw between that it touches, frame after frame: one whole redraw that takes the
        // copy under the change leaves the frames after it only the change's own box.
        if (damage.first > snapshotBase_) {
            const std::vector<PixelBox> fromFirst = GrowApartOverLaterDraws(drawnNow_, damage.first, damage.boxes);
            if (small(fromFirst) && AreaOf(fromFirst) * 2 < AreaOf(grown)) retakeAt = damage.first;
        }
        if (retakeAt == deferred_.size() && small(grown)) {
            partly = true;
            box = {};
            for (const PixelBox& b : grown) box.Add(b);
            drawnBoxes_ = std::move(grown);
        }
    }
    if (partly) DrawInPart();
    else DrawWhole(damage, retakeAt, screen);
    drawnBox_ = box;
    drawnBefore_.swap(drawnNow_);
    deferred_.clear();
    return partly;
}

int64_t SdlRenderer::AreaOf(const std::vector<PixelBox>& boxes) {
    // Boxes apart (two cards turning at either end of the table) count by their own areas.
    int64_t area = 0;
    for (const PixelBox& b : boxes) area += b.Area();
    return area;
}

bool SdlRenderer::SmallShareOf(const std::vector<PixelBox>& boxes, const PixelBox& screen) {
    return AreaOf(boxes) * kMaxPartialShare <= screen.Area();
}

void SdlRenderer::DrawInPart() {
    for (const PixelBox& b : drawnBoxes_) RestoreSnapshot(b);
    for (size_t i = snapshotBase_; i < deferred_.size(); ++i)
        if (std::any_of(drawnBoxes_.begin(), drawnBoxes_.end(), [&](const PixelBox& b) { return drawnNow_[i].box.Overlaps(b); }))
            Draw(deferred_[i]);
    snapshotFrame_ = frame_count_;
    ++partlyDrawn_;
}

void SdlRenderer::DrawWhole(const FrameDamage& damage, size_t retakeAt, const PixelBox& screen) {
    // The kept copy still serves if the draws under it stayed the same; else one is made
    // under this frame's first change when the next frame changing the same would be
    // drawn in part.
    size_t takeAt = retakeAt;
    if (takeAt < deferred_.size()) {
        snapshotValid_ = false;
    } else if (!(snapshotValid_ && damage.comparable && (!damage.any || damage.first >= snapshotBase_))) {
        snapshotValid_ = false;
        if (damage.comparable && damage.any && SmallShareOf(GrowApartOverLaterDraws(drawnNow_, damage.first, damage.boxes), screen))
            takeAt = damage.first;
    }
    if (!CoversScreen(deferred_.empty() ? nullptr : &deferred_.front(), screen)) {
        const SDL_Color c = ToSdl(clear_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
    }
    for (size_t i = 0; i < deferred_.size(); ++i) {
        if (i == takeAt) {
            snapshotValid_ = TakeSnapshot();
            snapshotBase_ = i;
            snapshotFrame_ = frame_count_;
        }
        Draw(deferred_[i]);
    }
}

Vec2 SdlRenderer::MeasureText(const TextStyleSpec& style, std::string_view text, float wrapWidth) {
    return text_.Measure(style, text, wrapWidth);
}

}  // namespace bs
