#include "gui/menu_text.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/core/run_state.h"
#include "engine/imgui/gui.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "framework/game_slots.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"

using namespace bs;

namespace MenuText {

namespace {
struct Entry {
    CustomStyle style;
    int maxFontSize;
    float grow;
    GuiStyle copy;
};
// A handful of entries (a style and a size cap per kind of caption), made once each; a deque, so
// that a style handed out stays where it is when another is added.
std::deque<Entry>& Cache();
// Texts set between words, as drawn: a few per screen, looked up each pass without allocating.
struct Set {
    std::string text;
    CustomStyle style;
    int maxFontSize;
    float grow;
    float width, height;
    int styleSize;
    std::string drawn;
    int size;
};
struct Entries {
    std::deque<Entry> cache;
    std::deque<Set> sets;
};
Entries& E() { return GameLocal<Entries>(GameSlot::MenuText); }
std::deque<Entry>& Cache() { return E().cache; }
std::deque<Set>& Sets() { return E().sets; }
// The copies follow the skin and the font sizes of the run.
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("MenuText", [] {
    Cache().clear();
    Sets().clear();
});
}  // namespace

const GuiStyle& OneLine(CustomStyle style, int maxFontSize, float grow) {
    GUIUtils::InitializeFonts();
    const GuiStyle& source = GUIUtils::GetStyle(style);
    auto& cache = Cache();
    auto it = std::find_if(cache.begin(), cache.end(),
                           [&](const Entry& e) { return e.style == style && e.maxFontSize == maxFontSize && e.grow == grow; });
    if (it == cache.end()) {
        cache.push_back({style, maxFontSize, grow, {}});
        it = cache.end() - 1;
        it->copy.fontSize = -1;
    }
    const int grown = grow == 1 ? source.fontSize : static_cast<int>(static_cast<float>(source.fontSize) * grow);
    const int wanted = maxFontSize > 0 ? std::min(grown, maxFontSize) : grown;
    GuiStyle& copy = it->copy;
    if (copy.fontSize != wanted || copy.alignment != source.alignment || !(copy.padding == source.padding) ||
        copy.normal.textColor != source.normal.textColor) {
        copy = source;
        copy.wordWrap = false;
        copy.fontSize = wanted;
    }
    return copy;
}

void Draw(const Rect& rect, std::string_view text, CustomStyle style, float maxFontFraction, float grow) {
    // The cap is rounded to whole pixels, so a box of one size always finds the same entry.
    const int cap = maxFontFraction > 0 ? std::max(1, static_cast<int>(rect.height * maxFontFraction)) : 0;
    GUI::Label(rect, text, OneLine(style, cap, grow));
}

namespace {
// The length of the space at `i` (an ordinary one or the ideographic space), or 0.
size_t SpaceAt(std::string_view s, size_t i) {
    if (s[i] == ' ') return 1;
    if (s.substr(i, 3) == "\u3000") return 3;
    return 0;
}
// Where a text without spaces may still end its first line: after a full-width comma, full stop,
// colon, exclamation or question mark (Japanese and Chinese punctuation closes a phrase).
bool BreakAfterPunctuationAt(std::string_view s, size_t i) {
    if (i < 3) return false;
    const std::string_view before = s.substr(i - 3, 3);
    return before == "\u3001" || before == "\u3002" || before == "\uFF1A" || before == "\uFF01" || before == "\uFF1F" ||
           before == "\uFF0C";
}
}  // namespace

namespace {
bool Fit(std::string_view text, const GuiStyle& style, int fontSize, Vec2 room, std::string* out, bool twoLines) {
    IRenderer* renderer = Engine::Current().renderer;
    if (!renderer) return false;
    TextStyleSpec measure;
    measure.font = style.font;
    measure.fontSize = fontSize;
    measure.bold = style.bold;
    // The renderer draws an outline around the letters (a share of the size, at least a pixel
    // wide): it takes room on both sides too.
    const float outline = style.outlineWidth > 0 ? 2 * std::max(1.0f, std::round(style.outlineWidth * static_cast<float>(fontSize))) : 0;
    const float roomW = room.x - static_cast<float>(style.padding.left + style.padding.right) - outline;
    const float roomH = room.y - static_cast<float>(style.padding.top + style.padding.bottom) - outline;
    if (renderer->MeasureText(measure, text, 0).x <= roomW) {
        if (out) out->assign(text);
        return true;
    }
    if (!twoLines) return false;
    // The renderer fits lines by their letters: a line's distance plus a letter's size.
    const float lineDistance = renderer->MeasureText(measure, "Hg\nHg", 0).y - renderer->MeasureText(measure, "Hg", 0).y;
    if (lineDistance + static_cast<float>(fontSize) > roomH) return false;
    float bestWidth = 0;
    size_t bestAt = 0, bestLength = 0;
    bool found = false;
    for (size_t i = 1; i < text.size(); ++i) {
        // A space goes; a closing mark stays at the end of the first line.
        size_t length = SpaceAt(text, i);
        if (length == 0 && !BreakAfterPunctuationAt(text, i)) continue;
        if (i + length >= text.size()) continue;
        const float wider = std::max(renderer->MeasureText(measure, text.substr(0, i), 0).x,
                                     renderer->MeasureText(measure, text.substr(i + length), 0).x);
        if (wider <= roomW && (!found || wider < bestWidth)) {
            found = true;
            bestWidth = wider;
            bestAt = i;
            bestLength = length;
        }
    }
    if (!found) return false;
    if (out) {
        out->assign(text.substr(0, bestAt));
        out->push_back('\n');
        out->append(text.substr(bestAt + bestLength));
    }
    return true;
}

}  // namespace

bool FitBetweenWords(std::string_view text, const GuiStyle& style, int fontSize, Vec2 room, std::string* out) {
    return Fit(text, style, fontSize, room, out, true);
}

void DrawBetweenWords(const Rect& rect, std::string_view text, CustomStyle style, int maxFontSize, float grow) {
    const GuiStyle& capped = OneLine(style, maxFontSize, grow);
    const int styleSize = capped.fontSize;
    auto& sets = Sets();
    auto it = std::find_if(sets.begin(), sets.end(), [&](const Set& e) {
        return e.style == style && e.maxFontSize == maxFontSize && e.grow == grow && e.width == rect.width &&
               e.height == rect.height && e.styleSize == styleSize && e.text == text;
    });
    if (it == sets.end()) {
        // Boxes that change size every frame (a swipe moves, never resizes) would grow the list:
        // it starts again past a generous bound.
        if (sets.size() > 256) sets.clear();
        Set e{std::string(text), style, maxFontSize, grow, rect.width, rect.height, styleSize, {}, 0};
        e.size = LargestSizeBetweenWords({text}, capped, {rect.width, rect.height});
        if (!FitBetweenWords(text, capped, e.size, {rect.width, rect.height}, &e.drawn)) e.drawn.assign(text);
        sets.push_back(std::move(e));
        it = sets.end() - 1;
    }
    GUI::Label(rect, it->drawn, OneLine(style, it->size, grow));
}

int LargestSizeBetweenWords(const std::vector<std::string_view>& texts, const GuiStyle& style, Vec2 room) {
    const int smallest = std::max(6, style.fontSize / 4);
    auto largest = [&](bool twoLines) {
        int size = std::max(style.fontSize, 1);
        for (; size > smallest; --size) {
            bool all = true;
            for (std::string_view t : texts) all = all && Fit(t, style, size, room, nullptr, twoLines);
            if (all) break;
        }
        return size;
    };
    // One line reads more easily than two: a little smaller on one line beats bigger on two, as
    // long as it stays readable.
    const int anyLines = largest(true), oneLine = largest(false);
    // In the units of the layout: an upright screen's menus are laid out in larger ones.
    const bool readable = static_cast<float>(oneLine) >= MIN_READABLE * GUIScale::UprightScale();
    return readable && static_cast<float>(oneLine) >= 0.85f * static_cast<float>(anyLines) ? oneLine : anyLines;
}

}  // namespace MenuText
