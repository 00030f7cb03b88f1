#include "engine/backend/sdl/sdl_text.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/backend/sdl/font_files.h"
#include "engine/backend/sdl/font_library.h"
#include "engine/core/log.h"

namespace bs {

namespace {

// The size of texts whose style leaves it at 0.
constexpr int kDefaultFontSize = 16;
int SizeOf(const TextStyleSpec& style) { return style.fontSize > 0 ? style.fontSize : kDefaultFontSize; }

// A text unused this long is dropped; drawn texts stay within this much memory.
constexpr double kUnusedSeconds = 3;
constexpr uint64_t kTextBytes = 16ull << 20;

struct FaceSpec {
    FontFamily family;
    const char* script;  // HarfBuzz script tag
};
// Indexed by FontFace.
constexpr FaceSpec kFaces[] = {
    {{"Andika", "fonts-sil-andika"}, "Latn"},
    {{"Noto Sans", "fonts-noto-core"}, "Grek"},
    {{"Noto Sans Devanagari", "fonts-noto-core"}, "Deva"},
    {{"Noto Sans Thai", "fonts-noto-core"}, "Thai"},
    {{"Noto Sans CJK JP", "fonts-noto-cjk"}, "Hani"},
    {{"Noto Sans CJK KR", "fonts-noto-cjk"}, "Hang"},
    {{"Noto Sans CJK SC", "fonts-noto-cjk"}, "Hani"},
    {{"Noto Sans CJK TC", "fonts-noto-cjk"}, "Hani"},
};
static_assert(sizeof(kFaces) / sizeof(kFaces[0]) == static_cast<size_t>(FontFace::Count));

// The next code point of UTF-8 text at `i` (advancing it); U+FFFD for broken bytes.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0) return 0xfffd;
    uint32_t cp = c & (0x3f >> extra);
    for (; extra > 0; --extra) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    }
    return cp;
}

bool IsDevanagari(uint32_t c) { return (c >= 0x900 && c <= 0x97f) || (c >= 0xa8e0 && c <= 0xa8ff); }
bool IsThai(uint32_t c) { return c >= 0xe00 && c <= 0xe7f; }
bool IsHangul(uint32_t c) { return (c >= 0x1100 && c <= 0x11ff) || (c >= 0x3130 && c <= 0x318f) || (c >= 0xac00 && c <= 0xd7af); }
bool IsKana(uint32_t c) { return (c >= 0x3040 && c <= 0x30ff) || (c >= 0x31f0 && c <= 0x31ff) || (c >= 0xff66 && c <= 0xff9f); }
bool IsHan(uint32_t c) { return (c >= 0x4e00 && c <= 0x9fff) || (c >= 0x3400 && c <= 0x4dbf) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0x20000 && c <= 0x2ffff); }
bool IsGreek(uint32_t c) { return (c >= 0x370 && c <= 0x3ff) || (c >= 0x1f00 && c <= 0x1fff); }
bool IsCyrillic(uint32_t c) { return c >= 0x400 && c <= 0x52f; }
// Characters that shaping consumes without drawing a glyph for them: line breaks, tabs,
// joiners, direction marks and variation selectors.
bool NeedsNoGlyph(uint32_t c) {
    return c < 0x20 || (c >= 0x200b && c <= 0x200f) || c == 0x2060 || c == 0xfeff || (c >= 0xfe00 && c <= 0xfe0f);
}
bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Characters written without spaces between them, so a line may end between any two.
bool IsIdeographic(uint32_t c) { return IsHan(c) || IsKana(c) || (c >= 0x3000 && c <= 0x303f) || (c >= 0xff00 && c <= 0xffef); }
// No line starts with these (closing marks, small kana, the prolonged sound mark)...
bool NoLineStart(uint32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xff0c: case 0xff0e: case 0xff01: case 0xff1f: case 0xff1a: case 0xff1b:
        case 0x300d: case 0x300f: case 0x3011: case 0xff09: case 0x30fc: case 0x3005: case 0x3009: case 0x300b:
        case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083: case 0x3085:
        case 0x3087: case 0x30a1: case 0x30a3: case 0x30a5: case 0x30a7: case 0x30a9: case 0x30c3: case 0x30e3:
        case 0x30e5: case 0x30e7: case '!': case '?': case '.': case ',': case ':': case ';': case ')':
            return true;
        default:
            return false;
    }
}
// ... and none ends with these (opening marks).
bool NoLineEnd(uint32_t c) { return c == 0x300c || c == 0x300e || c == 0x3010 || c == 0xff08 || c == 0x3008 || c == 0x300a || c == '('; }
// Marks that belong to the character before them: never split from it.
bool IsCombining(uint32_t c) {
    return (c >= 0x300 && c <= 0x36f) || c == 0xe31 || (c >= 0xe34 && c <= 0xe3a) || (c >= 0xe47 && c <= 0xe4e) ||
           (c >= 0x900 && c <= 0x903) || (c >= 0x93a && c <= 0x94f) || (c >= 0x951 && c <= 0x957) || c == 0x962 ||
           c == 0x963 || c == 0x200d || c == 0x200c || (c >= 0xfe00 && c <= 0xfe0f);
}
// Thai has no spaces between words; without a dictionary, a new syllable is assumed before a
// leading vowel and after the final vowels sara a and sara am, and after the repetition mark.
bool ThaiBreakBetween(uint32_t before, uint32_t after) {
    if (!IsThai(before) || !IsThai(after)) return false;
    if (before >= 0xe40 && before <= 0xe44) return false;  // a leading vowel stays with its consonant
    if (after >= 0xe40 && after <= 0xe44) return true;
    return (before == 0xe30 || before == 0xe33 || before == 0xe46 || before == 0xe2f) && !IsCombining(after);
}

uint64_t Fnv(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
uint32_t Rgb(Color c) { return (uint32_t{Byte(c.r)} << 16) | (uint32_t{Byte(c.g)} << 8) | Byte(c.b); }

// `src` over `dst` (both ARGB8888, straight alpha) at dst position (x, y).
void Over(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + sy * src->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            const uint32_t sp = s[sx];
            const uint32_t sa = sp >> 24;
            if (sa == 0) continue;
            const uint32_t dp = d[dx];
            const uint32_t da = dp >> 24;
            if (sa == 255 || da == 0) {
                d[dx] = sp;
                continue;
            }
            const uint32_t outA = sa + da * (255 - sa) / 255;
            auto channel = [&](int shift) {
                const uint32_t sc = (sp >> shift) & 0xff, dc = (dp >> shift) & 0xff;
                return ((sc * sa + dc * da * (255 - sa) / 255) / outA) << shift;
            };
            d[dx] = (outA << 24) | channel(16) | channel(8) | channel(0);
        }
    }
}

}  // namespace

FontFace FaceForText(std::string_view text, std::string_view language) {
    bool deva = false, thai = false, hangul = false, kana = false, han = false, greek = false;
    for (size_t i = 0; i < text.size();) {
        const uint32_t c = NextCodePoint(text, i);
        if (c < 0x370) continue;
        deva |= IsDevanagari(c);
        thai |= IsThai(c);
        hangul |= IsHangul(c);
        kana |= IsKana(c);
        han |= IsHan(c);
        greek |= IsGreek(c);
    }
    if (deva) return FontFace::Devanagari;
    if (thai) return FontFace::Thai;
    if (hangul) return FontFace::CjkKR;
    if (kana) return FontFace::CjkJP;
    if (han) {
        if (language == "JA") return FontFace::CjkJP;
        if (language == "KO") return FontFace::CjkKR;
        if (language == "ZH_TW" || language == "ZH_HK") return FontFace::CjkTC;
        return FontFace::CjkSC;
    }
    if (greek) return FontFace::Greek;
    return FontFace::Latin;
}

const FontFamily& FamilyOf(FontFace face) { return kFaces[static_cast<int>(face)].family; }

void SdlText::ExpectFontFiles(FontFace face, std::future<FontLookup> files) {
    expectedFace_ = face;
    expectedFiles_ = std::move(files);
}

SdlText::~SdlText() {
    SetRenderer(nullptr);
    if (lineBreaks_) ubrk_close(lineBreaks_);
    for (auto& [key, font] : fonts_) Fonts().CloseFont(font);
}

void SdlText::SetRenderer(SDL_Renderer* renderer) {
    for (auto& [key, d] : drawn_)
        if (d.texture) SDL_DestroyTexture(d.texture);
    drawn_.clear();
    renderer_ = renderer;
}

TTF_Font* SdlText::Font(FontFace face, bool bold, int size, int outline) {
    size = std::clamp(size, 1, 1024);
    outline = std::clamp(outline, 0, 63);
    const uint64_t key = (uint64_t{static_cast<uint8_t>(face)} << 24) | (uint64_t{bold} << 23) | (uint64_t(size) << 8) | uint64_t(outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const FaceSpec& f = kFaces[static_cast<int>(face)];
    const size_t slot = static_cast<size_t>(face) * 2 + (bold ? 1 : 0);
    if (!looked_[slot] && face == expectedFace_ && expectedFiles_.valid()) {
        const FontLookup found = expectedFiles_.get();
        for (const bool b : {false, true}) {
            const size_t s = static_cast<size_t>(face) * 2 + (b ? 1 : 0);
            files_[s] = found.files[b ? 1 : 0];
            looked_[s] = true;
            if (!files_[s].exact && !reported_[static_cast<size_t>(face)]) {
                reported_[static_cast<size_t>(face)] = true;
                ReportMissingFont(found.family, files_[s]);
            }
        }
    }
    if (!looked_[slot]) {
        looked_[slot] = true;
        // One error line per missing family, at its first use.
        files_[slot] = FindFontFile(f.family, bold, !reported_[static_cast<size_t>(face)]);
        if (!files_[slot].exact) reported_[static_cast<size_t>(face)] = true;
    }
    const FontFile& file = files_[slot];
    const FontLibrary& ttf = Fonts();
    TTF_Font* font = file.path.empty() ? nullptr : ttf.OpenFontIndex(file.path.c_str(), size, file.index);
    if (!font) {
        // Without the font library no face opens: that was said once, at the start.
        if (!missingReported_[slot] && !file.path.empty() && ttf.error.empty()) {
            missingReported_[slot] = true;
            Log::Error(file.path + ": the font can't be opened (" + SDL_GetError() + "); its texts are not drawn");
        }
    } else {
        ttf.SetFontHinting(font, TTF_HINTING_LIGHT);
        ttf.SetFontDirection(font, TTF_DIRECTION_LTR);
        ttf.SetFontScriptName(font, f.script);
        if (outline > 0) ttf.SetFontOutline(font, outline);
    }
    // A face that failed is remembered as null so the file is not tried every frame.
    fonts_[key] = font;
    return font;
}

int SdlText::MeasureSpan(FontFace face, bool bold, int size, std::string_view text, std::vector<Run>* runs) {
    // Wrapping and shrinking measure the same pieces again and again (a timer's "00:" at each
    // size it tries, every second): their widths are remembered in a small table.
    SpanWidth* slot = nullptr;
    uint64_t key = 0;
    if (!runs) {
        key = Mix(Mix(Fnv(text), static_cast<uint64_t>(face)), (uint64_t{bold} << 40) | (uint64_t{latinScript_[0] == 'C'} << 32) | static_cast<uint32_t>(size));
        slot = &spanWidths_[key % spanWidths_.size()];
        if (slot->set && slot->key == key && slot->text == text) return slot->width;
    }
    TTF_Font* primary = Font(face, bold, size, 0);
    if (!primary) return 0;
    TTF_Font* latin = face == FontFace::Latin ? primary : Font(FontFace::Latin, bold, size, 0);
    TTF_Font* greek = face == FontFace::Greek ? primary : Font(FontFace::Greek, bold, size, 0);
    // Cut into runs of one face: the text's own face wherever it has the glyph.
    int total = 0;
    size_t runStart = 0;
    FontFace runFace = face;
    auto flush = [&](size_t end) {
        if (end <= runStart) return;
        scratch_.assign(text.substr(runStart, end - runStart));
        int w = 0, h = 0;
        TTF_Font* f = runFace == face ? primary : runFace == FontFace::Latin ? latin : greek;
        if (f && runFace == FontFace::Latin) Fonts().SetFontScriptName(f, latinScript_);
        if (f) Fonts().SizeUTF8(f, scratch_.c_str(), &w, &h);
        total += w;
        if (runs) runs->push_back({runFace, scratch_, w});
    };
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        const uint32_t c = NextCodePoint(text, i);
        FontFace want = runFace;
        if (!IsCombining(c) && !(IsSpace(c) && at > 0)) {
            if (Fonts().GlyphIsProvided32(primary, c)) want = face;
            else if (latin && Fonts().GlyphIsProvided32(latin, c)) want = FontFace::Latin;
            else if (greek && Fonts().GlyphIsProvided32(greek, c)) want = FontFace::Greek;
            else want = face;
        }
        if (want != runFace) {
            flush(at);
            runStart = at;
            runFace = want;
        }
    }
    flush(text.size());
    if (slot) {
        slot->set = true;
        slot->key = key;
        slot->text.assign(text);
        slot->width = total;
    }
    return total;
}

namespace {
// The code point that ends just before byte `at`.
uint32_t CodePointBefore(std::string_view text, size_t at) {
    size_t i = at;
    while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xc0) == 0x80) --i;
    if (i > 0) --i;
    return NextCodePoint(text, i);
}

uint32_t CodePointAt(std::string_view text, size_t at) {
    size_t i = at;
    return at < text.size() ? NextCodePoint(text, i) : 0;
}

// Where lines may end without ICU's data: after spaces, around ideographs, and at likely Thai
// syllables.
void FallbackBreaks(std::string_view text, std::vector<size_t>& breaks) {
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        const uint32_t c = NextCodePoint(text, i);
        if (at > 0) {
            bool can = false;
            if (IsSpace(prev) && !IsSpace(c)) can = true;
            else if ((IsIdeographic(prev) || IsIdeographic(c)) && !IsSpace(c) && !NoLineStart(c) && !NoLineEnd(prev)) can = true;
            else if (ThaiBreakBetween(prev, c)) can = true;
            if (can) breaks.push_back(at);
        }
        prev = c;
    }
}

// Korean breaks between its words, never inside one (as CSS's word-break: keep-all): a line
// ends only after a space where Hangul stands on either side.
void KeepKoreanWordsWhole(std::string_view text, std::vector<size_t>& breaks) {
    std::erase_if(breaks, [&](size_t b) {
        const uint32_t before = CodePointBefore(text, b), after = CodePointAt(text, b);
        return !IsSpace(before) && (IsHangul(before) || IsHangul(after));
    });
}

// Japanese for young children is written in kana with spaces between the words; a break
// between any two kana would leave half a word (or a lone "ね！") on a line of its own, so such
// text ends lines only at its spaces and after its commas and full stops.
void KeepSpacedJapaneseWordsWhole(std::string_view text, std::vector<size_t>& breaks) {
    std::erase_if(breaks, [&](size_t b) {
        const uint32_t before = CodePointBefore(text, b);
        return !(IsSpace(before) || before == 0x3001 || before == 0x3002 || before == 0xff0c || before == 0xff01 || before == 0xff1f);
    });
}

// Code points of a line that are not punctuation closing it.
int LettersIn(std::string_view line) {
    int n = 0;
    for (size_t i = 0; i < line.size();) {
        const uint32_t c = NextCodePoint(line, i);
        if (!NoLineStart(c) && !IsSpace(c)) ++n;
    }
    return n;
}
}  // namespace

void SdlText::LineBreaks(std::string_view text, const char* locale, std::vector<size_t>& breaks) {
    // ICU knows where lines may end in every script: between words by its dictionaries where
    // words are not spaced (Thai), between characters in CJK with the rules for punctuation.
    // Japanese takes the strict rules: no line starts with a small kana or the prolonged mark.
    char icuLocale[16] = {};
    std::snprintf(icuLocale, sizeof icuLocale, "%s%s", locale, std::strcmp(locale, "ja") == 0 ? "@lb=strict" : "");
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    // Opening one reads the rules for the locale, many times the cost of a short text's breaks
    // (a timer lays out a new text every second): it is kept for the language.
    if (U_SUCCESS(status) && (!lineBreaks_ || std::strcmp(locale, lineBreaksLocale_) != 0)) {
        if (lineBreaks_) ubrk_close(lineBreaks_);
        lineBreaks_ = ubrk_open(UBRK_LINE, icuLocale, nullptr, 0, &status);
        if (U_FAILURE(status) && lineBreaks_) ubrk_close(lineBreaks_);
        if (U_FAILURE(status)) lineBreaks_ = nullptr;
        std::snprintf(lineBreaksLocale_, sizeof lineBreaksLocale_, "%s", locale);
    }
    UBreakIterator* it = U_SUCCESS(status) ? lineBreaks_ : nullptr;
    if (it) ubrk_setUText(it, utext, &status);
    if (it && U_SUCCESS(status)) {
        for (int32_t b = ubrk_following(it, 0); b != UBRK_DONE; b = ubrk_next(it))
            if (static_cast<size_t>(b) < text.size()) breaks.push_back(static_cast<size_t>(b));
    } else {
        FallbackBreaks(text, breaks);
    }
    if (utext) utext_close(utext);
}

namespace {
// text[from, to) without the spaces at its end: a line as drawn.
std::string_view TrimmedLine(std::string_view text, size_t from, size_t to) {
    std::string_view s = text.substr(from, to - from);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (s.size() >= 3 && s.substr(s.size() - 3) == "\u3000") s.remove_suffix(3);
    return s;
}

// The next line starts after the spaces that ended the one before.
size_t SkipSpaces(std::string_view text, size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}
}  // namespace

void SdlText::WrapParagraph(FontFace face, bool bold, int size, std::string_view text, int maxWidth, std::vector<std::string_view>& out) {
    // Most texts are one line that fits: one measure, and no looking for breaks.
    if (const std::string_view whole = TrimmedLine(text, 0, text.size()); MeasureSpan(face, bold, size, whole, nullptr) <= maxWidth) {
        out.push_back(whole);
        return;
    }
    std::vector<size_t> breaks, clusters;
    FindBreaks(text, breaks, clusters);
    std::vector<size_t> ends = FitLines(face, bold, size, text, maxWidth, breaks, clusters);
    AvoidLoneLastCharacter(face, bold, size, text, maxWidth, breaks, ends);
    size_t start = 0;
    for (size_t end : ends) {
        out.push_back(TrimmedLine(text, start, end));
        start = SkipSpaces(text, end);
    }
}

void SdlText::FindBreaks(std::string_view text, std::vector<size_t>& breaks, std::vector<size_t>& clusters) {
    char locale[8] = {};
    for (size_t i = 0; i < language_.size() && i < 2; ++i) locale[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(language_[i])));
    const bool japanese = std::strcmp(locale, "ja") == 0, korean = std::strcmp(locale, "ko") == 0;
    // A line is trimmed of the spaces at its end and the next one starts after them. `clusters`
    // are the last resort for a word wider than the line, never before a closing mark or a small
    // kana, nor after an opening mark.
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        const uint32_t c = NextCodePoint(text, i);
        if (at > 0 && !IsCombining(c) && prev != 0x94d && !NoLineStart(c) && !NoLineEnd(prev)) clusters.push_back(at);
        prev = c;
    }
    LineBreaks(text, locale, breaks);
    if (japanese && (text.find(' ') != std::string_view::npos || text.find("\u3000") != std::string_view::npos))
        KeepSpacedJapaneseWordsWhole(text, breaks);
    if (korean) KeepKoreanWordsWhole(text, breaks);
    breaks.push_back(text.size());
    clusters.push_back(text.size());
}

std::vector<size_t> SdlText::FitLines(FontFace face, bool bold, int size, std::string_view text, int maxWidth,
                                      const std::vector<size_t>& breaks, const std::vector<size_t>& clusters) {
    // A word wider than the line is cut between its letters only where words may be split (a
    // Korean one shrinks first).
    std::vector<size_t> ends;
    size_t start = 0;
    while (start < text.size()) {
        size_t best = 0;
        for (size_t b : breaks) {
            if (b <= start) continue;
            if (MeasureSpan(face, bold, size, TrimmedLine(text, start, b), nullptr) <= maxWidth) best = b;
            else break;
        }
        if (best == 0 && splitWords_) {
            for (size_t c : clusters) {
                if (c <= start) continue;
                if (best == 0 || MeasureSpan(face, bold, size, TrimmedLine(text, start, c), nullptr) <= maxWidth) best = c;
                else break;
            }
        }
        if (best == 0) best = *std::upper_bound(breaks.begin(), breaks.end(), start);  // too wide: the fitting shrinks it
        ends.push_back(best);
        start = SkipSpaces(text, best);
    }
    return ends;
}

void SdlText::AvoidLoneLastCharacter(FontFace face, bool bold, int size, std::string_view text, int maxWidth,
                                     const std::vector<size_t>& breaks, std::vector<size_t>& ends) {
    // Text without spaces (Japanese, Chinese) may leave a single character and its full stop on a
    // last line of its own ("す。"): the line before gives it characters, at an earlier break,
    // while the last line still fits.
    if (ends.size() < 2) return;
    const size_t lastStart = ends[ends.size() - 2];
    const std::string_view lastLine = text.substr(lastStart);
    if (!IsIdeographic(CodePointAt(text, lastStart)) || lastLine.find(' ') != std::string_view::npos || LettersIn(lastLine) >= 2) return;
    const size_t lineStart = ends.size() >= 3 ? ends[ends.size() - 3] : 0;
    for (auto it = std::lower_bound(breaks.begin(), breaks.end(), lastStart); it != breaks.begin();) {
        const size_t b = *--it;
        if (b <= lineStart) return;
        const std::string_view last = text.substr(b);
        if (MeasureSpan(face, bold, size, last, nullptr) > maxWidth) return;
        if (LettersIn(last) >= 2) {
            ends[ends.size() - 2] = b;
            return;
        }
    }
}

bool SdlText::LayOut(FontFace face, const TextStyleSpec& style, int size, std::string_view text, float wrapWidth, Layout& out) {
    TTF_Font* font = Font(face, style.bold, size, 0);
    if (!font) return false;
    out = Layout{};
    out.face = face;
    latinScript_ = "Latn";
    for (size_t i = 0; i < text.size();)
        if (IsCyrillic(NextCodePoint(text, i))) {
            latinScript_ = "Cyrl";
            break;
        }
    out.outline = style.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.outlineWidth))) : 0;
    out.lineSkip = Fonts().FontLineSkip(font);
    out.ascent = Fonts().FontAscent(font);
    std::vector<std::string_view> pieces;
    size_t from = 0;
    while (from <= text.size()) {
        size_t nl = text.find('\n', from);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view paragraph = text.substr(from, nl - from);
        if (wrapWidth > 0 && !paragraph.empty())
            WrapParagraph(face, style.bold, size, paragraph, std::max(1, static_cast<int>(wrapWidth) - 2 * out.outline), pieces);
        else
            pieces.push_back(paragraph);
        from = nl + 1;
    }
    for (std::string_view piece : pieces) {
        Line line;
        line.width = MeasureSpan(face, style.bold, size, piece, &line.runs);
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
    }
    out.width += 2 * out.outline;
    out.height = static_cast<int>(out.lines.size() - 1) * out.lineSkip + Fonts().FontHeight(font) + 2 * out.outline;
    return true;
}

SDL_Texture* SdlText::Render(const TextStyleSpec& style, int size, const Layout& layout, TextAnchor anchor) {
    if (!renderer_ || layout.width <= 0 || layout.height <= 0) return nullptr;
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    SDL_FillRect(block, nullptr, 0);
    const int a = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
    const SDL_Color text{Byte(style.color.r), Byte(style.color.g), Byte(style.color.b), 255};
    const SDL_Color outline{Byte(style.outlineColor.r), Byte(style.outlineColor.g), Byte(style.outlineColor.b), Byte(style.outlineColor.a)};
    // Outlines of every line first, so that no outline covers the letters of the line above.
    for (int pass = layout.outline > 0 ? 0 : 1; pass < 2; ++pass) {
        for (size_t li = 0; li < layout.lines.size(); ++li) {
            const Line& line = layout.lines[li];
            int x = layout.outline + (layout.width - 2 * layout.outline - line.width) * a / 2;
            const int y = layout.outline + static_cast<int>(li) * layout.lineSkip;
            for (const Run& run : line.runs) {
                TTF_Font* f = Font(run.face, style.bold, size, pass == 0 ? layout.outline : 0);
                TTF_Font* plain = Font(run.face, style.bold, size, 0);
                if (f && plain && !run.text.empty()) {
                    if (run.face == FontFace::Latin) Fonts().SetFontScriptName(f, latinScript_);
                    const int baseline = y + layout.ascent - Fonts().FontAscent(plain);
                    if (SDL_Surface* s = Fonts().RenderUTF8_Blended(f, run.text.c_str(), pass == 0 ? outline : text)) {
                        const int off = pass == 0 ? layout.outline : 0;
                        Over(s, block, x - off, baseline - off);
                        SDL_FreeSurface(s);
                    }
                }
                x += run.width;
            }
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++rasterised_;
    return texture;
}

bool SdlText::CanDraw(std::string_view text) {
    const FontFace face = FaceForText(text, language_);
    for (bool bold : {false, true}) {
        // The size does not change which glyphs a face has: the default one is opened anyway.
        TTF_Font* primary = Font(face, bold, kDefaultFontSize, 0);
        if (!primary) return false;
        // The same order as MeasureSpan: the text's face, then Latin, then Greek, opened only
        // when a character asks for them.
        TTF_Font* latin = nullptr;
        TTF_Font* greek = nullptr;
        for (size_t i = 0; i < text.size();) {
            const uint32_t c = NextCodePoint(text, i);
            if (NeedsNoGlyph(c) || Fonts().GlyphIsProvided32(primary, c)) continue;
            if (!latin) latin = face == FontFace::Latin ? primary : Font(FontFace::Latin, bold, kDefaultFontSize, 0);
            if (latin && Fonts().GlyphIsProvided32(latin, c)) continue;
            if (!greek) greek = face == FontFace::Greek ? primary : Font(FontFace::Greek, bold, kDefaultFontSize, 0);
            if (greek && Fonts().GlyphIsProvided32(greek, c)) continue;
            return false;
        }
    }
    return true;
}

Vec2 SdlText::Measure(const TextStyleSpec& style, std::string_view text, float wrapWidth) {
    const FontFace face = FaceForText(text, language_);
    uint64_t params = Mix(static_cast<uint64_t>(face), style.bold);
    params = Mix(params, static_cast<uint64_t>(SizeOf(style)));
    params = Mix(params, static_cast<uint64_t>(std::max(0.0f, wrapWidth)));
    params = Mix(params, static_cast<uint64_t>(std::lround(style.outlineWidth * 16)));
    const uint64_t key = Mix(Fnv(text), params);
    auto it = measured_.find(key);
    if (it != measured_.end() && it->second.params == params && it->second.text == text) {
        it->second.lastFrame = frame_;
        return it->second.size;
    }
    Layout layout;
    Vec2 size{0, 0};
    if (LayOut(face, style, SizeOf(style), text, wrapWidth, layout)) size = {static_cast<float>(layout.width), static_cast<float>(layout.height)};
    measured_[key] = Measured{std::string(text), params, size, frame_};
    return size;
}

bool SdlText::FitLayout(const TextDrawCmd& cmd, FontFace face, int& size, Layout& layout, bool* fitsOut) {
    const TextStyleSpec& style = cmd.style;
    const bool fitting = cmd.shrinkToFit && cmd.rect.width > 0;
    const float wrap = cmd.wordWrap ? cmd.rect.width : 0;
    // Where words are kept whole, a text that fits only by cutting one shrinks instead.
    splitWords_ = !(KeepsWordsWhole() && fitting);
    size = SizeOf(style);
    bool ok = LayOut(face, style, size, cmd.text, wrap, layout);
    // Smaller until the text fits: the width exactly, the height by the letters' size rather
    // than the full line height, so a one-line label in a snug box keeps its size.
    auto fits = [&] {
        const float inkHeight = static_cast<float>((layout.lines.size() - 1) * layout.lineSkip + size + 2 * layout.outline);
        return layout.width <= cmd.rect.width + 0.5f && (cmd.rect.height <= 0 || inkHeight <= cmd.rect.height + 0.5f);
    };
    const int smallest = std::max(6, SizeOf(style) / 4);
    while (ok && fitting && !fits() && size > smallest) {
        size = std::max(smallest, size - std::max(1, size / 12));
        ok = LayOut(face, style, size, cmd.text, wrap, layout);
    }
    if (ok && !splitWords_ && !fits()) {
        // A word too long for the line even at the smallest size is cut after all.
        splitWords_ = true;
        ok = LayOut(face, style, size, cmd.text, wrap, layout);
    }
    splitWords_ = true;  // measuring outside a fit cuts words as it always has
    if (fitsOut) *fitsOut = ok && fits();
    return ok;
}

SdlText::Fitted SdlText::Fit(const TextDrawCmd& cmd) {
    Fitted f;
    if (cmd.text.empty()) return f;
    Layout layout;
    bool fits = false;
    f.drawn = FitLayout(cmd, FaceForText(cmd.text, language_), f.fontSize, layout, &fits);
    f.fits = fits;
    f.lines = static_cast<int>(layout.lines.size());
    f.size = {static_cast<float>(layout.width), static_cast<float>(layout.height)};
    for (const Line& line : layout.lines) {
        std::string& text = f.lineTexts.emplace_back();
        for (const Run& run : line.runs) text += run.text;
    }
    return f;
}

SDL_Texture* SdlText::Place(const TextDrawCmd& cmd, SDL_Rect& dst) {
    if (cmd.text.empty() || !renderer_) return nullptr;
    const TextStyleSpec& style = cmd.style;
    const FontFace face = FaceForText(cmd.text, language_);
    // A text carries its colours, all but the text's alpha, which fades without a new
    // rasterisation. (A white text coloured as it is drawn costs SDL's software blitter several
    // times a plain blend, each time it is drawn; colours of texts seldom change.)
    const bool fitting = cmd.shrinkToFit && cmd.rect.width > 0;
    uint64_t params = Mix(static_cast<uint64_t>(face), style.bold);
    params = Mix(params, static_cast<uint64_t>(SizeOf(style)));
    params = Mix(params, (uint64_t{cmd.wordWrap} << 1) | uint64_t{fitting});
    if (cmd.wordWrap || fitting) {
        params = Mix(params, static_cast<uint64_t>(std::lround(cmd.rect.width)));
        params = Mix(params, static_cast<uint64_t>(std::lround(cmd.rect.height)));
    }
    params = Mix(params, static_cast<uint64_t>(cmd.anchor) % 3);
    params = Mix(params, static_cast<uint64_t>(std::lround(style.outlineWidth * 16)));
    params = Mix(params, (uint64_t{Rgb(style.color)} << 32) | Rgb(style.outlineColor));
    params = Mix(params, Byte(style.outlineColor.a));
    const uint64_t key = Mix(Fnv(cmd.text), params);
    auto it = drawn_.find(key);
    if (it == drawn_.end() || it->second.params != params || it->second.text != cmd.text) {
        if (it != drawn_.end() && it->second.texture) SDL_DestroyTexture(it->second.texture);
        int size = SizeOf(style);
        Layout layout;
        const bool ok = FitLayout(cmd, face, size, layout, nullptr);
        Drawn d;
        d.text.assign(cmd.text);
        d.params = params;
        d.texture = ok ? Render(style, size, layout, cmd.anchor) : nullptr;
        d.w = layout.width;
        d.h = layout.height;
        // The line boxes of the faces differ a lot (Devanagari and Thai faces leave room for
        // marks far above and below), so centring the box puts their letters higher than Latin
        // ones. A single line is centred by the ink of a Latin capital instead, on a baseline
        // that all scripts share.
        if (ok && layout.lines.size() == 1) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            TTF_Font* latin = Font(FontFace::Latin, style.bold, size, 0);
            if (latin && Fonts().GlyphMetrics32(latin, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0 && maxy > 0) {
                d.baseline = layout.outline + layout.ascent;
                d.capHeight = maxy;
            }
        }
        it = drawn_.insert_or_assign(key, std::move(d)).first;
    }
    Drawn& d = it->second;
    d.lastFrame = frame_;
    if (!d.texture) return nullptr;
    const int ax = static_cast<int>(cmd.anchor) % 3, ay = static_cast<int>(cmd.anchor) / 3;
    float top = cmd.rect.y + (cmd.rect.height - static_cast<float>(d.h)) * static_cast<float>(ay) * 0.5f;
    if (ay == 1 && d.capHeight > 0) top = cmd.rect.y + cmd.rect.height * 0.5f + static_cast<float>(d.capHeight) * 0.5f - static_cast<float>(d.baseline);
    dst = SDL_Rect{static_cast<int>(std::lround(cmd.rect.x + (cmd.rect.width - static_cast<float>(d.w)) * static_cast<float>(ax) * 0.5f)),
                   static_cast<int>(std::lround(top)), d.w, d.h};
    return d.texture;
}

void SdlText::Draw(const TextDrawCmd& cmd) {
    SDL_Rect dst;
    SDL_Texture* texture = Place(cmd, dst);
    if (!texture) return;
    SDL_SetTextureAlphaMod(texture, Byte(cmd.style.color.a));
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
}

void SdlText::EndFrame() { ++frame_; }

double SdlText::TrimCaches(double now) {
    // Used since the last drawn frame began: on screen (or measured for it).
    auto recent = [&](uint64_t lastFrame) { return lastFrame + 1 >= frame_; };
    double next = std::numeric_limits<double>::infinity();
    uint64_t bytes = 0;
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        Drawn& d = it->second;
        if (recent(d.lastFrame) || d.lastSeen < 0) d.lastSeen = now;
        if (now - d.lastSeen >= kUnusedSeconds) {
            if (d.texture) SDL_DestroyTexture(d.texture);
            it = drawn_.erase(it);
            continue;
        }
        if (!recent(d.lastFrame)) next = std::min(next, d.lastSeen + kUnusedSeconds);
        bytes += static_cast<uint64_t>(d.w) * static_cast<uint64_t>(d.h) * 4;
        ++it;
    }
    while (bytes > kTextBytes) {
        auto oldest = drawn_.end();
        for (auto it = drawn_.begin(); it != drawn_.end(); ++it)
            if (!recent(it->second.lastFrame) && (oldest == drawn_.end() || it->second.lastSeen < oldest->second.lastSeen)) oldest = it;
        if (oldest == drawn_.end()) break;
        bytes -= static_cast<uint64_t>(oldest->second.w) * static_cast<uint64_t>(oldest->second.h) * 4;
        if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
        drawn_.erase(oldest);
    }
    for (auto it = measured_.begin(); it != measured_.end();) {
        Measured& m = it->second;
        if (recent(m.lastFrame) || m.lastSeen < 0) m.lastSeen = now;
        if (now - m.lastSeen >= kUnusedSeconds) {
            it = measured_.erase(it);
            continue;
        }
        if (!recent(m.lastFrame)) next = std::min(next, m.lastSeen + kUnusedSeconds);
        ++it;
    }
    return next;
}

}  // namespace bs
