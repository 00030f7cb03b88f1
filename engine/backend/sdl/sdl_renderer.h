// The SDL renderer: sprites rasterised from SVG at the size they are shown (cached per size
// bucket, rasterised again only when that size changes; what a frame misses is rasterised on
// worker threads at its end), nine-slice GUI textures, rectangles
// and text. A GPU window renders into a target texture so the finished frame can still be read
// back after it was presented; a software window draws straight into the window's own picture,
// which SDL keeps; headless rendering uses SDL's software renderer on a surface. When
// only a small part of a frame changes (a timer's digits, one card turning), only that box is
// drawn again, over a kept copy of the frame under the changed draws (frame_damage.h), and a
// software window shows only that box anew.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/frame_damage.h"
#include "engine/backend/sdl/quad_mesh.h"
#include "engine/backend/sdl/raster_cache.h"
#include "engine/backend/sdl/sdl_text.h"
#include "engine/render/renderer.h"

namespace bs {

class FrameHash;

class SdlRenderer final : public IRenderer {
public:
    // A renderer with its picture cache and nothing to draw into yet: pictures can be prepared
    // on it (PreparePicture) while SDL starts and the window opens; ForWindow or Headless then
    // makes it draw.
    static std::unique_ptr<SdlRenderer> Unattached(const std::string& rasterCacheFolder);
    // Draws into `window` (nullptr and `error` filled when no renderer can be made); `early`,
    // from Unattached, keeps what was prepared on it.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, std::string& error, std::unique_ptr<SdlRenderer> early = nullptr);
    // Draws into an offscreen surface of that size with the software renderer.
    static std::unique_ptr<SdlRenderer> Headless(int width, int height, std::string& error, std::unique_ptr<SdlRenderer> early = nullptr);
    ~SdlRenderer() override;

    Vec2 ScreenSize() const override;
    void BeginFrame(Color clear) override;
    void DrawSprite(const SpriteDrawCmd& cmd) override;
    void DrawTexture(const TextureDrawCmd& cmd) override;
    void DrawRect(const Rect& rect, Color color) override;
    void DrawText(const TextDrawCmd& cmd) override;
    Vec2 MeasureText(const TextStyleSpec& style, std::string_view text, float wrapWidth) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& pngPath) override;
    bool CanDrawText(std::string_view text) override { return text_.CanDraw(text); }
    // The text faces' files from a lookup already under way (SdlText::ExpectFontFiles).
    void ExpectFontFiles(FontFace face, std::future<FontLookup> files) { text_.ExpectFontFiles(face, std::move(files)); }
    void SetLanguageHint(const std::string& languageCode) override {
        text_.SetLanguage(languageCode);
        needsRedraw_ = true;
    }
    // The finished frame stays in the frame texture (or the surface) and on the screen.
    bool CanSkipUnchangedFrames() const override { return surface_ != nullptr || frame_ != nullptr || softwareWindow_; }
    bool NeedsRedraw() const override;
    double TrimCaches(double now) override;
    // Rasterises the picture on a worker thread; the frame that first draws it at that size
    // takes it from there (waiting for it if need be) instead of rasterising it again.
    void PreparePicture(const Texture* texture, const Rect& rect) override;
    // Pictures that a frame took from a preparation (tests and benchmarks).
    uint64_t PreparedPicturesUsed() const { return preparedUsed_; }
    // The memory the kept pictures may take (textures of pictures not on screen go first).
    void SetPictureBudget(uint64_t bytes) { pictureBudget_ = bytes; }
    size_t CachedPictures() const { return cache_.size(); }
    uint64_t CachedPictureBytes() const;
    // The window's picture was lost or changed size (an expose or resize event).
    void InvalidateFrame() { needsRedraw_ = true; }
    // Frames drawn so far (BeginFrame to EndFrame), and of those, the ones drawn only in part.
    uint64_t FramesDrawn() const { return frame_count_; }
    uint64_t PartlyDrawnFrames() const { return partlyDrawn_; }
    // The box the last frame drew (the whole screen unless it was drawn in part).
    PixelBox LastDrawnBox() const { return drawnBox_; }
    // The pixels the last frame drew: the screen's, or the boxes' of a frame drawn in part.
    int64_t LastDrawnArea() const;

    // The last finished frame as RGBA bytes, row by row.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // Headless: a new surface of that size (every cached texture is made again on use).
    void ResizeHeadless(int width, int height);
    bool IsHeadless() const { return window_ == nullptr; }
    const char* DriverName() const;
    bool HasVsync() const;

    // Forgets every picture and text drawn so far (they are made again at their next draw).
    void ForgetPictures();
    // Keeps rasters in `folder` between runs ("" keeps none), packed as `packing` says.
    void SetRasterCache(const std::string& folder, RasterCache::Packing packing = RasterCache::Packing::Lz4);
    RasterCache& DiskCache() { return *diskCache_; }
    // Returns once every raster so far is written to that folder (the writer works at low
    // priority, behind the frames; the end of a run waits for it too).
    void FlushRasterCache() { diskCache_->Flush(); }

    // Rasterisations so far (tests and benchmarks see that steady frames make none).
    uint64_t SpriteRasterisations() const { return rasterised_; }
    uint64_t TextRasterisations() const { return text_.Rasterised(); }
    // The long side in pixels a sprite shown `pixels` large is rasterised at.
    static int SizeBucket(float pixels);

private:
    SdlRenderer();
    struct Cached {
        SDL_Texture* texture = nullptr;  // nullptr: the file could not be rasterised
        SDL_Surface* surface = nullptr;  // instead of a texture: pixels copied as they are
        int keptTop = 0, keptBottom = -1;  // the rows of `surface` still held; -1: all of them
        int w = 0, h = 0;
        bool opaque = false;  // every pixel: drawn untinted, it is copied rather than blended
        uint64_t lastFrame = 0;
        double lastSeen = -1;  // engine time it was last on screen; -1 before the first trim
    };
    // One draw of the frame, kept until its end.
    struct Deferred {
        enum class Kind : uint8_t { Sprite, Texture, Rect, Text } kind = Kind::Rect;
        SpriteDrawCmd sprite;
        TextureDrawCmd texture;
        TextDrawCmd text;
        Rect rect;
        Color color;
    };
    // A picture's pixels, and whether they were rasterised just now (then they go to the disk
    // cache once they are on a texture) or read back from it.
    struct Loaded {
        SDL_Surface* surface = nullptr;
        bool rasterised = false;
        bool opaque = false;
    };
    struct RasterJob {
        uint64_t key;
        const std::string* path;
        int longSide;
        Loaded loaded;
        std::string error;
        std::future<Loaded>* prepared = nullptr;  // rasterised ahead (PreparePicture)
    };
    // A picture rasterised ahead, by file: a texture's and a sprite's draws of one file at one
    // size take the same raster.
    struct Prepared {
        int longSide = 0;
        std::future<Loaded> surface;
        double askedAt = -1;  // engine time of the first trim after the ask
    };
    // The preparation of that file at that size, if there is one.
    std::future<Loaded>* PreparedFor(const std::string& path, int longSide);
    void DropCaches();
    void EnsureFrameTarget();
    // The cache key, file and raster size of what a draw shows; false when nothing is drawn
    // (off screen, empty); `path` null for a placeholder.
    bool SpriteRaster(const SpriteDrawCmd& cmd, uint64_t& key, const std::string*& path, int& longSide) const;
    bool TextureRaster(const TextureDrawCmd& cmd, uint64_t& key, const std::string*& path, int& longSide) const;
    Loaded LoadSurface(const std::string& path, int longSide) const;  // any thread
    // Makes the texture of a loaded picture and keeps it under `key`; the pixels then go to the
    // disk cache (when just rasterised) or are let go.
    Cached* Store(uint64_t key, const std::string& path, int longSide, Loaded loaded, const char* error);
    // Pixels no longer needed here: to the disk cache when just rasterised, else freed.
    void Let(const std::string& path, int longSide, Loaded loaded);
    Cached* Raster(uint64_t key, const std::string& path, int longSide);
    // Rasterises what the kept draws miss, on worker threads, then draws them in order.
    void RasterMissing();
    // Draws the kept draws, all or those in the box that changed; true when only in part.
    bool FlushDeferred();
    static int64_t AreaOf(const std::vector<PixelBox>& boxes);
    // Whether the boxes' areas together are a share of the screen small enough to draw in part.
    static bool SmallShareOf(const std::vector<PixelBox>& boxes, const PixelBox& screen);
    // Puts the kept copy back in the boxes that changed and draws again what touches them.
    void DrawInPart();
    // Draws every kept draw, taking the kept copy anew at `retakeAt` or under the first change.
    void DrawWhole(const FrameDamage& damage, size_t retakeAt, const PixelBox& screen);
    // Whether a draw leaves no pixel of the screen as it was (an opaque backdrop): the frame
    // then needs no clear under it.
    bool CoversScreen(const Deferred* d, const PixelBox& screen);
    void Draw(const Deferred& d);
    // What a kept draw shows and the pixels it can touch.
    DrawSummary Summarise(const Deferred& d, const PixelBox& screen);
    // Its part of the frame's hash, by kind; the pixels it can touch (empty for none).
    PixelBox SummariseSprite(const SpriteDrawCmd& c, FrameHash& h);
    PixelBox SummariseTexture(const TextureDrawCmd& c, FrameHash& h);
    PixelBox SummariseText(const TextDrawCmd& c, FrameHash& h);
    // Marks the cached picture under `key` as in use this frame.
    void Touch(uint64_t key);
    // The kept copy of the frame after its first draws: made, put back within a box, let go.
    bool TakeSnapshot();
    // The picture the frames are drawn into when it is a surface (headless, or a software
    // window's own picture); nullptr for a GPU's frame texture.
    SDL_Surface* DrawnSurface() const;
    void RestoreSnapshot(const PixelBox& box);
    void DropSnapshot();
    // Shows the finished frame in the window: all of it, or only `box` when that is all that
    // changed and the window keeps the rest (the software renderer's window picture does).
    void Present(const PixelBox& box, bool partly);
    SDL_Texture* Placeholder();
    // The placeholder over `r`, for a picture that is missing or could not be made a texture.
    void DrawPlaceholder(const Rect& r, Color tint, bool untinted);
    // A picture drawn in nine pieces: the corners kept, the edges and middle stretched.
    void DrawNineSlice(SDL_Texture* texture, const Cached& cached, const TextureDrawCmd& cmd);
    static void Release(Cached& c);
    // Whether a loaded picture is kept as its own pixels rather than made a texture.
    bool KeepsOwnPixels(const Loaded& loaded) const;
    SDL_Texture* MakeTexture(SDL_Surface* s);
    // A picture kept as its pixels gets its texture (and lets the pixels go).
    void ToTexture(Cached& c);
    // Draws a picture kept as its pixels when the draw is a plain copy of them; false when
    // it is not (or the picture is a texture).
    bool CopiedAsItIs(Cached& c, const TextureDrawCmd& cmd);
    // Gives the memory of the rows of a kept picture outside [top, bottom) back.
    static void KeepOnlyRows(Cached& c, int top, int bottom);
    // A cached picture's texture set to be drawn with `tint`: an opaque one drawn at full alpha
    // is copied, which gives the same pixels as blending and takes a fraction of the time.
    static SDL_Texture* ToDraw(const Cached& c, Color tint);
    // Through SDL's software renderer a large turned quad is drawn in pieces (quad_mesh.h).
    void DrawQuad(SDL_Texture* texture, const Vec2 corners[4], Color color);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless
    SDL_Texture* frame_ = nullptr;    // GPU window: the frame drawn before it is shown
    bool softwareWindow_ = false;     // the window's picture is kept by SDL between presents
    // The frame after its first `snapshotBase_` draws (a texture in a window, a surface
    // headless), valid while those draws stay the same.
    SDL_Texture* snapshotTexture_ = nullptr;
    SDL_Surface* snapshotSurface_ = nullptr;
    bool snapshotValid_ = false;
    size_t snapshotBase_ = 0;
    uint64_t snapshotFrame_ = 0;     // the last frame that made or used it
    double snapshotSeen_ = -1;       // engine time of that frame
    // The draws of the last frame and of this one, in order.
    std::vector<DrawSummary> drawnBefore_, drawnNow_;
    uint64_t frameKey_ = 0;          // clear colour and size of the last frame
    Color clear_;
    PixelBox drawnBox_;
    std::vector<PixelBox> drawnBoxes_;  // of a frame drawn in part: the boxes apart it drew
    uint64_t partlyDrawn_ = 0;
    int frameW_ = 0, frameH_ = 0;
    SDL_Texture* placeholder_ = nullptr;
    QuadMesh mesh_;  // the last quad's triangles, kept for its memory
    std::unordered_map<uint64_t, Cached> cache_;
    std::unique_ptr<RasterCache> diskCache_;
    std::vector<uint64_t> reportedBroken_;
    uint64_t frame_count_ = 0;
    uint64_t pictureBudget_ = 48ull << 20;  // about ten full screens at 1280 x 800
    uint64_t rasterised_ = 0;
    std::unordered_map<std::string, Prepared> prepared_;
    uint64_t preparedUsed_ = 0;
    std::vector<Deferred> deferred_;
    std::vector<RasterJob> jobs_;
    bool deferring_ = false;
    bool hasFrame_ = false;
    bool needsRedraw_ = false;
    SdlText text_;
};

}  // namespace bs
