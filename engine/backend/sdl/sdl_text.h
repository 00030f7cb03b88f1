// Text for the SDL renderer: picks a face of the system's fonts (font_files.h) per text by its
// script (and the language for Han), shapes with HarfBuzz through SDL_ttf, wraps lines (spaces,
// and between CJK characters or Thai syllables where no spaces are), draws outlines, and keeps
// rendered texts as textures that are dropped a few seconds after their last use. Measuring and
// drawing share one layout.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/font_files.h"
#include "engine/render/renderer.h"

struct UBreakIterator;

namespace bs {

enum class FontFace : uint8_t { Latin, Greek, Devanagari, Thai, CjkJP, CjkKR, CjkSC, CjkTC, Count };

// The face for a UTF-8 text: Devanagari, Thai, Hangul, kana, Han (by the language code: "JA",
// "ZH", "ZH_TW", ...), Greek, else Latin and Cyrillic.
FontFace FaceForText(std::string_view text, std::string_view languageCode);
// The family a face is drawn with, and the package that brings it.
const FontFamily& FamilyOf(FontFace face);

class SdlText {
public:
    SdlText() = default;
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    void SetRenderer(SDL_Renderer* renderer);  // drops every texture made for the old one
    void SetLanguage(std::string_view code) { language_ = code; }
    // The files of `face` (regular, bold) from a lookup already under way: its first use takes
    // them from there, waiting for it if need be, instead of asking fontconfig itself.
    void ExpectFontFiles(FontFace face, std::future<FontLookup> files);

    Vec2 Measure(const TextStyleSpec& style, std::string_view text, float wrapWidth);
    // Every character has a glyph, regular and bold, in the text's face or its fallbacks.
    bool CanDraw(std::string_view text);
    void Draw(const TextDrawCmd& cmd);
    // Where Draw puts the text, rasterised if it is not yet: its texture (nullptr when nothing is
    // drawn) and the pixels it covers.
    SDL_Texture* Place(const TextDrawCmd& cmd, SDL_Rect& dst);
    // How a text would be drawn, without drawing it (no renderer needed, nothing rasterised):
    // the font size it ends at once shrunk to its box, its lines and its block's size, and
    // whether it fits the box at that size.
    struct Fitted {
        bool drawn = false;  // false: empty, or no face could lay it out
        int fontSize = 0;
        int lines = 0;
        Vec2 size;
        bool fits = false;
        std::vector<std::string> lineTexts;  // each line as laid out
    };
    Fitted Fit(const TextDrawCmd& cmd);
    // Called once per frame: forgets textures unused for a while.
    void EndFrame();
    // Drops the texts not drawn or measured for a while, and drawn ones past the memory budget;
    // returns when the next kept one goes stale (+infinity for none).
    double TrimCaches(double now);

    size_t CachedTextures() const { return drawn_.size(); }
    uint64_t Rasterised() const { return rasterised_; }

private:
    // A piece of a line in one face: the text's own face, or a fallback for characters it
    // lacks (digits and Latin letters in Thai texts).
    struct Run {
        FontFace face;
        std::string text;
        int width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    struct Layout {
        FontFace face = FontFace::Latin;
        std::vector<Line> lines;
        int width = 0, height = 0;  // the block, outline included
        int lineSkip = 0, ascent = 0;
        int outline = 0;
    };
    struct Drawn {
        std::string text;
        uint64_t params = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        // A one-line block's baseline from its top, and the height of a Latin capital at its
        // size: a middle-anchored line is placed by these, so that every script stands on the
        // baseline of a centred Latin caption (0: placed by the block's height).
        int baseline = 0, capHeight = 0;
        uint64_t lastFrame = 0;
        double lastSeen = -1;
    };
    struct Measured {
        std::string text;
        uint64_t params = 0;
        Vec2 size;
        uint64_t lastFrame = 0;
        double lastSeen = -1;
    };

    TTF_Font* Font(FontFace face, bool bold, int size, int outline);
    bool LayOut(FontFace face, const TextStyleSpec& style, int size, std::string_view text, float wrapWidth, Layout& out);
    // Splits `text` into runs by face and measures it; runs go to `runs` when it is not null.
    int MeasureSpan(FontFace face, bool bold, int size, std::string_view text, std::vector<Run>* runs);
    void WrapParagraph(FontFace face, bool bold, int size, std::string_view text, int maxWidth, std::vector<std::string_view>& out);
    // Where a line of `text` may end (`breaks`) and, for a word wider than the line, where it may
    // be cut (`clusters`), as byte offsets; both end with the text's size.
    void FindBreaks(std::string_view text, std::vector<size_t>& breaks, std::vector<size_t>& clusters);
    // Greedy: the end of each line, each taking as much as fits.
    std::vector<size_t> FitLines(FontFace face, bool bold, int size, std::string_view text, int maxWidth,
                                 const std::vector<size_t>& breaks, const std::vector<size_t>& clusters);
    // Where lines of `text` may end in the language of `locale` ("ja", "ko", ...), by ICU's rules.
    void LineBreaks(std::string_view text, const char* locale, std::vector<size_t>& breaks);
    // Moves the last line's start back so that it holds two characters at least.
    void AvoidLoneLastCharacter(FontFace face, bool bold, int size, std::string_view text, int maxWidth,
                                const std::vector<size_t>& breaks, std::vector<size_t>& ends);
    // Korean is broken between words only: a word too long for the line shrinks the text first.
    bool KeepsWordsWhole() const { return language_.size() >= 2 && (language_[0] == 'K' || language_[0] == 'k') && (language_[1] == 'O' || language_[1] == 'o'); }
    // Lays the text out at its style's size, then smaller while it does not fit its box (when
    // the command asks for that). `size` ends at the size used.
    bool FitLayout(const TextDrawCmd& cmd, FontFace face, int& size, Layout& layout, bool* fits);
    SDL_Texture* Render(const TextStyleSpec& style, int size, const Layout& layout, TextAnchor anchor);

    SDL_Renderer* renderer_ = nullptr;
    std::string language_;
    std::unordered_map<uint64_t, TTF_Font*> fonts_;
    std::unordered_map<uint64_t, Drawn> drawn_;
    std::unordered_map<uint64_t, Measured> measured_;
    std::vector<bool> missingReported_ = std::vector<bool>(static_cast<size_t>(FontFace::Count) * 2, false);
    // The font file of each face, regular and bold, looked up at its first use.
    std::vector<FontFile> files_ = std::vector<FontFile>(static_cast<size_t>(FontFace::Count) * 2);
    std::vector<bool> looked_ = std::vector<bool>(static_cast<size_t>(FontFace::Count) * 2, false);
    std::vector<bool> reported_ = std::vector<bool>(static_cast<size_t>(FontFace::Count), false);
    FontFace expectedFace_ = FontFace::Count;
    std::future<FontLookup> expectedFiles_;
    uint64_t frame_ = 0;
    uint64_t rasterised_ = 0;
    std::string scratch_;
    // Widths of pieces measured without their runs, by face, weight, size, script and text.
    struct SpanWidth {
        bool set = false;
        uint64_t key = 0;
        std::string text;
        int width = 0;
    };
    std::vector<SpanWidth> spanWidths_ = std::vector<SpanWidth>(256);
    // ICU's line breaker for the language of the last wrapped text.
    UBreakIterator* lineBreaks_ = nullptr;
    char lineBreaksLocale_[8] = {};
    // Whether a word wider than the line may be cut between its letters (see KeepsWordsWhole).
    bool splitWords_ = true;
    const char* latinScript_ = "Latn";  // Andika shapes Latin and Cyrillic
};

}  // namespace bs
