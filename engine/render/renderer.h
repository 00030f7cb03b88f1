// The drawing interface that backends implement. The engine hands over, each frame, the
// scene's sprites already projected to screen quads and sorted back to front, then the GUI
// draw list in order. Coordinates are pixels with the origin top left.
#pragma once

#include <limits>

#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace bs {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct SpriteDrawCmd {
    const SpriteCollection* collection = nullptr;
    int spriteIndex = -1;  // -1: a missing sprite, drawn as a placeholder
    // Screen positions of the sprite image's top-left, top-right, bottom-right and bottom-left
    // corners (flips and rotation already applied).
    Vec2 corners[4];
    Color color;
};

// Corner sizes of a nine-slice texture: in texture units (src) and on screen in pixels (dst).
struct NineSlice {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

struct TextureDrawCmd {
    const Texture* texture = nullptr;  // nullptr: a placeholder is drawn
    Rect rect;
    Color tint;
    NineSlice srcBorder;
    NineSlice dstBorder;
};

struct TextStyleSpec {
    std::string_view font;  // family name from the skin, e.g. "body" or "title"
    int fontSize = 16;      // pixels
    bool bold = false;
    Color color;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // pixels; 0 = none
};

struct TextDrawCmd {
    std::string_view text;  // UTF-8; valid until the end of the frame
    Rect rect;
    TextStyleSpec style;
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool wordWrap = false;
    // Text that does not fit `rect` is drawn smaller until it does (long words in long languages).
    bool shrinkToFit = true;
};

class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual Vec2 ScreenSize() const = 0;
    virtual void BeginFrame(Color clear) = 0;
    virtual void DrawSprite(const SpriteDrawCmd& cmd) = 0;
    virtual void DrawTexture(const TextureDrawCmd& cmd) = 0;
    virtual void DrawRect(const Rect& rect, Color color) = 0;
    virtual void DrawText(const TextDrawCmd& cmd) = 0;
    // Size the text takes in pixels, wrapped at `wrapWidth` when it is above 0.
    virtual Vec2 MeasureText(const TextStyleSpec& style, std::string_view text, float wrapWidth) = 0;
    virtual void EndFrame() = 0;
    // Writes the last finished frame as a PNG file.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    // The current language's code name, for faces that differ by language (Han characters).
    virtual void SetLanguageHint(const std::string& languageCode) = 0;
    // True when every character of the UTF-8 text has a glyph, regular and bold, in the face
    // this renderer picks for the text in the current language (or in a face it falls back to
    // for single characters). Line breaks and invisible joiners need none.
    virtual bool CanDrawText(std::string_view text) = 0;
    // True when a frame that would look exactly like the last drawn one may be left undrawn: the
    // screen keeps showing that frame and SaveScreenshot still writes it.
    virtual bool CanSkipUnchangedFrames() const { return false; }
    // True when the last drawn frame no longer shows right (the window was resized or exposed,
    // the faces changed): the next frame is drawn even if its content is unchanged.
    virtual bool NeedsRedraw() const { return false; }
    // Once a frame, drawn or not, at engine time `now`: drops the pictures and texts that have
    // not been shown for a while or that pass the memory budget. Returns when the next of those
    // still kept goes stale (+infinity for none), so an idle loop wakes to let it go.
    virtual double TrimCaches(double now) {
        (void)now;
        return std::numeric_limits<double>::infinity();
    }
    // `texture` is about to be drawn stretched over `rect` (a screen about to open): a renderer
    // may start rasterising it now, so the frame that draws it waits less. Nothing is drawn.
    virtual void PreparePicture(const Texture* texture, const Rect& rect) {
        (void)texture;
        (void)rect;
    }
};

}  // namespace bs
