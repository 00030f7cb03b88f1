// Every button, label and header of the game is drawn through these helpers. Layouts are given in
// reference units (480 x 320) and turned into pixels here, negative coordinates counting from the
// right or bottom edge. The looks are the custom styles of the skin that Assets holds; their font
// sizes and side paddings are authored for the reference screen and scaled once per run, and
// again whenever the screen changes size.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/imgui/skin.h"
#include "gui/custom_style.h"

class GUIUtils {
public:
    // Shaded text draws every label (header) twice, its shade style below; off in this build.
    static constexpr bool USE_SHADED_LABELS = false;
    static constexpr bool USE_SHADED_HEADERS = false;

    // Reference units to pixels; a negative left or top counts from the right or bottom edge.
    static bs::Rect MakeRect(float left, float top, float width, float height);
    // Left is an offset from the horizontal centre (no wrap); top as in MakeRect.
    static bs::Rect MakeRectCentered(float left, float top, float width, float height);
    // Top is an offset from the vertical centre (no wrap); left as in MakeRect.
    static bs::Rect MakeRectVertCentered(float left, float top, float width, float height);
    // The screen's height in reference units.
    static float UnscaledScreenHeight();

    // A button in the style, with a caption in LABEL_CENTERED unless `label` is absent (nullopt or
    // nullptr): no caption then, and fonts are not initialised; "" draws an empty caption. True
    // in the GUI pass of the click.
    static bool DrawButton(const bs::Rect& rect, std::optional<std::string_view> label, CustomStyle customStyle);
    static bool DrawButton(const bs::Rect& rect, std::nullptr_t, CustomStyle customStyle) {
        return DrawButton(rect, std::optional<std::string_view>{}, customStyle);
    }
    static bool DrawInvisibleButton(const bs::Rect& rect);
    static void DrawLabel(const bs::Rect& rect, std::string_view sText);
    static void DrawLabelCentered(const bs::Rect& rect, std::string_view sText);
    static void DrawHeader(const bs::Rect& rect, std::string_view sText);
    static void DrawHeaderWhite(const bs::Rect& rect, std::string_view sText);
    // The same with the style's font `grow` times as large (an upright screen's dialogs, laid
    // out in larger units than the skin's sizes follow: GUIScale::TextGrowth()).
    static void DrawLabel(const bs::Rect& rect, std::string_view sText, float grow);
    static void DrawLabelCentered(const bs::Rect& rect, std::string_view sText, float grow);
    static void DrawHeader(const bs::Rect& rect, std::string_view sText, float grow);
    // A copy of the custom style with its font `grow` times as large; kept per style, and made
    // again only when the skin's size or the growth changes, so drawing allocates nothing.
    static const bs::GuiStyle& Grown(CustomStyle customStyle, float grow);

    // The skin's custom style at that index. A skin that lacks it is a content fault: it is
    // logged once and a plain default style stands in.
    static bs::GuiStyle& GetStyle(CustomStyle customStyle);

    // Once per run, at the first label or header: font sizes to the scale, then alignment.
    static void InitializeFonts();
    // Font sizes and side paddings = authored value * scale, truncated. Starts from the authored
    // values every time, so repeated calls never compound.
    static void AdjustFontSizesToGUIScale();
    // The same, but only where the sizes have been scaled before (the screen changed size).
    static void AdjustFontSizesIfScaled();
    // The authored sizes and paddings: those of the skin that the drawn one was copied from.
    static void CacheUnscaledFontSizes();
    // Right-anchored styles become left-anchored (every language of the game reads left to right).
    static void AdjustFontAlignmentForCurLanguage();
    // Full screen at the largest resolution the display offers; nothing when it offers none.
    static void SetFullscreenAtNativeResolution();

    // Forgets the cached sizes and the fonts-initialised flag (tests start from scratch).
    static void ResetForTests();

private:
    static std::vector<bs::GuiStyle>* CustomStyles();

};
