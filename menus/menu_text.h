// Single-line captions for the menus: a short word such as "Play" or "Medium" must never break
// inside itself, and a word-wrapping style would break it when the box is narrow. These draw
// in a copy of a skin style without word wrap, so the renderer shrinks the line to fit instead.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/imgui/skin.h"
#include "gui/custom_style.h"

namespace MenuText {
// The style as the skin has it now (scaled fonts), with word wrap off. Kept per style and
// refreshed only when the skin's size or alignment changed, so drawing allocates nothing.
// With `maxFontSize` above 0 the font is at most that many pixels.
const bs::GuiStyle& OneLine(CustomStyle style, int maxFontSize = 0);
// With `maxFontFraction` above 0 the font is at most that fraction of the box's height.
void Draw(const bs::Rect& rect, std::string_view text, CustomStyle style, float maxFontFraction = 0);
}  // namespace MenuText
