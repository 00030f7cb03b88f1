// Single-line captions for the menus: a short word such as "Play" or "Medium" must never break
// inside itself, and a word-wrapping style would break it when the box is narrow. These draw
// in a copy of a skin style without word wrap, so the renderer shrinks the line to fit instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/imgui/skin.h"
#include "gui/custom_style.h"

namespace MenuText {
// No caption is drawn smaller than this where it can be helped (reference units).
constexpr float MIN_READABLE = 12;
// Nor, on any screen, smaller than this many pixels.
constexpr int MIN_READABLE_PX = 12;

// The style as the skin has it now (scaled fonts), with word wrap off. Kept per style and
// refreshed only when the skin's size or alignment changed, so drawing allocates nothing.
// With `maxFontSize` above 0 the font is at most that many pixels. `grow` makes the skin's size
// that much larger first (an upright screen's menus: GUIScale::TextGrowth()).
const bs::GuiStyle& OneLine(CustomStyle style, int maxFontSize = 0, float grow = 1);
// With `maxFontFraction` above 0 the font is at most that fraction of the box's height.
void Draw(const bs::Rect& rect, std::string_view text, CustomStyle style, float maxFontFraction = 0, float grow = 1);

// Sets `text` in `style` at `fontSize` pixels into a box of `room` (the style's padding not yet
// taken off): on one line if it fits, else on two broken at the space that makes the longer
// line the shortest. A text is never broken inside a word: where it has no spaces (Japanese,
// Chinese, Thai) it may break only after a full-width comma, full stop, colon, exclamation or
// question mark, and otherwise keeps one line. `out` gets the text as drawn, with a line break
// where it has one; false when neither way fits. Measures with the current renderer.
bool FitBetweenWords(std::string_view text, const bs::GuiStyle& style, int fontSize, bs::Vec2 room, std::string* out);
// Draws `text` at the largest size up to `maxFontSize` (0: the style's) at which it fits
// `rect` on one line or two broken between words; what fits neither way is left to the
// renderer to shrink. The result is kept, so a steady screen measures and allocates nothing.
void DrawBetweenWords(const bs::Rect& rect, std::string_view text, CustomStyle style, int maxFontSize = 0, float grow = 1);
// The largest size from the style's down to a quarter of it at which every text of `texts`
// fits as FitBetweenWords sets it; the largest at which all keep one line instead, when that
// is not much smaller (one line reads more easily).
int LargestSizeBetweenWords(const std::vector<std::string_view>& texts, const bs::GuiStyle& style, bs::Vec2 room);
}  // namespace MenuText
