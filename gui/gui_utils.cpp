/*
 * Turns reference units into pixels and draws the buttons, labels and headers with styles taken
 * from the skin. The first text drawn runs InitializeFonts, which caches the authored sizes,
 * writes scaled ones into the skin and turns right-anchored styles to the left. After that a
 * change of screen size scales again from the cache, which is why the cached values must stay the
 * authored ones. Text drawn larger than the skin's size uses copies, so the skin itself is never
 * enlarged by a growth factor.
 */
#include "gui/gui_utils.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/number_range.h"
#include "engine/core/run_state.h"
#include "engine/imgui/gui.h"
#include "engine/platform/platform.h"
#include "framework/assets.h"
#include "framework/game_slots.h"
#include "gui/gui_scale.h"

using namespace bs;

namespace {
// What GUIUtils keeps from one call to the next, for the run.
struct GUIUtilsState {
    bool areFontsInitialized = false;
    // These three lists run parallel, indexed like the skin's custom styles. An empty size list
    // means that nothing has been cached yet, and both AdjustFontSizesToGUIScale and
    // AdjustFontSizesIfScaled decide by it.
    std::vector<int> cashedUnscaledFontSizes;
    std::vector<int> cashedUnscaledFontPaddingsLeft;
    std::vector<int> cashedUnscaledFontPaddingsRight;
    // A skin without a style is reported once per run, and draws this default instead (handed
    // out by reference, like the skin's own, and put back at every use).
    bool reportedMissingStyle = false;
    GuiStyle fallback;
};
GUIUtilsState& Kept() { return GameLocal<GUIUtilsState>(GameSlot::GuiUtils); }
}  // namespace

namespace {
// ResetForTests leaves the missing-style flag alone, so a new run clears it here and can report
// once more.
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("GUIUtils", [] {
    GUIUtils::ResetForTests();
    Kept().reportedMissingStyle = false;
});
// Fonts already sized for the screen are sized again for the new one, from the authored sizes.
[[maybe_unused]] const bool joinedSizeChanged = bs::Screen::JoinSizeChanged("GUIUtils", &GUIUtils::AdjustFontSizesIfScaled);
}  // namespace

// The sign is tested after scaling, and only the position wraps, never the size. On a screen 960
// pixels wide at scale 2, a left of -50 becomes -100 and then 860, while 0 stays at the left edge.
Rect GUIUtils::MakeRect(float left, float top, float width, float height) {
    const float s = GUIScale::Scale();
    float x = left * s;
    if (x < 0) x += static_cast<float>(Screen::Width());
    float y = top * s;
    if (y < 0) y += static_cast<float>(Screen::Height());
    return {x, y, width * s, height * s};
}

// Passes 0 as left so that MakeRect cannot wrap it, then sets x itself. A left of -40 at scale 2
// on 960 pixels gives 480 - 80 = 400. The result is where the rectangle starts, so a box centred
// on the screen needs minus half its width as left.
Rect GUIUtils::MakeRectCentered(float left, float top, float width, float height) {
    Rect r = MakeRect(0, top, width, height);
    r.x = static_cast<float>(Screen::Width()) * 0.5f + left * GUIScale::Scale();
    return r;
}

Rect GUIUtils::MakeRectVertCentered(float left, float top, float width, float height) {
    Rect r = MakeRect(left, 0, width, height);
    r.y = static_cast<float>(Screen::Height()) * 0.5f + top * GUIScale::Scale();
    return r;
}

float GUIUtils::UnscaledScreenHeight() { return static_cast<float>(Screen::Height()) / GUIScale::Scale(); }

// The button gets an empty text and the caption is drawn over it, so captions share the centred
// label style whatever the button's style is. The click is kept until the caption is drawn, so the
// caption does not drop out in the pass of the click.
bool GUIUtils::DrawButton(const Rect& rect, std::optional<std::string_view> label, CustomStyle customStyle) {
    const bool clicked = GUI::Button(rect, "", GetStyle(customStyle));
    if (label) DrawLabelCentered(rect, *label);
    return clicked;
}

// The empty string is a present label, not an absent one, so this path still goes through
// DrawLabelCentered and initialises the fonts.
bool GUIUtils::DrawInvisibleButton(const Rect& rect) { return DrawButton(rect, "", CustomStyle::BTN_INVISIBLE); }

// The shade, when switched on, has to go first so that the text lies over it. Fonts are
// initialised before a style is used, or the first text would be drawn at its unscaled size.
void GUIUtils::DrawLabel(const Rect& rect, std::string_view sText) {
    InitializeFonts();
    if (USE_SHADED_LABELS) GUI::Label(rect, sText, GetStyle(CustomStyle::LABEL_SHADE));
    GUI::Label(rect, sText, GetStyle(CustomStyle::LABEL));
}

void GUIUtils::DrawLabelCentered(const Rect& rect, std::string_view sText) {
    InitializeFonts();
    if (USE_SHADED_LABELS) GUI::Label(rect, sText, GetStyle(CustomStyle::LABEL_CENTERED_SHADE));
    GUI::Label(rect, sText, GetStyle(CustomStyle::LABEL_CENTERED));
}

void GUIUtils::DrawHeader(const Rect& rect, std::string_view sText) {
    InitializeFonts();
    if (USE_SHADED_HEADERS) GUI::Label(rect, sText, GetStyle(CustomStyle::HEADER_SHADE));
    GUI::Label(rect, sText, GetStyle(CustomStyle::HEADER));
}

void GUIUtils::DrawHeaderWhite(const Rect& rect, std::string_view sText) {
    InitializeFonts();
    GUI::Label(rect, sText, GetStyle(CustomStyle::HEADER_WHITE));
}

namespace {
// One enlarged style and the source values it was made from. The starting growth of 0 and size of
// -1 mark a slot that has not been filled.
struct GrownStyle {
    float grow = 0;
    int sourceSize = -1;
    TextAnchor sourceAlignment = TextAnchor::UpperLeft;
    GuiStyle copy;
};
struct Grown {
    std::vector<GrownStyle> styles = std::vector<GrownStyle>(static_cast<size_t>(CustomStyle::NUM_OF));
};
std::vector<GrownStyle>& GrownStyles() { return GameLocal<Grown>(GameSlot::GrownStyles).styles; }
[[maybe_unused]] const bool joinedGrownStyles = bs::RunState::Join("GUIUtils.Grown", [] {
    GrownStyles().assign(static_cast<size_t>(CustomStyle::NUM_OF), GrownStyle{});
});
}  // namespace

// There is one slot per style, so asking for the same style with another growth overwrites the
// copy that an earlier reference points to: use the result before the next call. A resize rewrites
// the skin's font size, which no longer matches sourceSize, so the copy is made again. The size is
// truncated: 15 at a growth of 1.5 gives 22.
const GuiStyle& GUIUtils::Grown(CustomStyle customStyle, float grow) {
    InitializeFonts();
    const GuiStyle& source = GetStyle(customStyle);
    if (grow == 1) return source;
    const size_t index = static_cast<size_t>(customStyle);
    std::vector<GrownStyle>& styles = GrownStyles();
    if (index >= styles.size()) return source;
    GrownStyle& g = styles[index];
    if (g.grow != grow || g.sourceSize != source.fontSize || g.sourceAlignment != source.alignment) {
        g.copy = source;
        g.copy.fontSize = static_cast<int>(static_cast<float>(source.fontSize) * grow);
        g.grow = grow;
        g.sourceSize = source.fontSize;
        g.sourceAlignment = source.alignment;
    }
    return g.copy;
}

// A growth of 1 takes the plain overload, the only one of the two that can draw a shade.
void GUIUtils::DrawLabel(const Rect& rect, std::string_view sText, float grow) {
    if (grow == 1) return DrawLabel(rect, sText);
    GUI::Label(rect, sText, Grown(CustomStyle::LABEL, grow));
}

void GUIUtils::DrawLabelCentered(const Rect& rect, std::string_view sText, float grow) {
    if (grow == 1) return DrawLabelCentered(rect, sText);
    GUI::Label(rect, sText, Grown(CustomStyle::LABEL_CENTERED, grow));
}

void GUIUtils::DrawHeader(const Rect& rect, std::string_view sText, float grow) {
    if (grow == 1) return DrawHeader(rect, sText);
    GUI::Label(rect, sText, Grown(CustomStyle::HEADER, grow));
}

std::vector<GuiStyle>* GUIUtils::CustomStyles() {
    Assets* assets = Assets::Instance();
    GuiSkin* skin = assets ? assets->guiSkin() : nullptr;
    return skin ? &skin->customStyles : nullptr;
}

// The reference leads into the skin itself, so a change made through it lasts and shows wherever
// that style is drawn. Changes to the fallback are lost at the next lookup that fails.
GuiStyle& GUIUtils::GetStyle(CustomStyle customStyle) {
    const int index = static_cast<int>(customStyle);
    std::vector<GuiStyle>* styles = CustomStyles();
    if (styles && index >= 0 && index < static_cast<int>(styles->size())) return (*styles)[static_cast<size_t>(index)];
    if (!Kept().reportedMissingStyle) {
        Kept().reportedMissingStyle = true;
        Log::Error("The GUI skin of Assets has no custom style " + std::to_string(index) + " (it needs " +
                   std::to_string(static_cast<int>(CustomStyle::NUM_OF)) + "); a default style is drawn instead");
    }
    Kept().fallback = GuiStyle{};
    return Kept().fallback;
}

// Later changes of the screen size do not pass through here; they reach AdjustFontSizesIfScaled
// through the handler joined above.
void GUIUtils::InitializeFonts() {
    if (Kept().areFontsInitialized) return;
    Kept().areFontsInitialized = true;
    AdjustFontSizesToGUIScale();
    AdjustFontAlignmentForCurLanguage();
}

namespace {
// Conversion to int truncates toward zero, as the authored sizes expect. A size authored far
// beyond any real one (a broken skin file) times the scale stops at the int range instead of
// overflowing the conversion.
int ScaledToInt(int unscaled, float scale) {
    int out = 0;
    bs::FitToInt(std::trunc(static_cast<double>(static_cast<float>(unscaled) * scale)), out);
    return out;
}
}  // namespace

// Only font size and left and right padding are scaled; top and bottom padding keep their authored
// values. A size authored as 16 becomes 32 at scale 2, and 24 when the scale then drops to 1.5,
// since it starts from 16 again.
void GUIUtils::AdjustFontSizesToGUIScale() {
    std::vector<GuiStyle>* styles = CustomStyles();
    if (!styles) return;
    if (Kept().cashedUnscaledFontSizes.empty()) CacheUnscaledFontSizes();
    const float scale = GUIScale::Scale();
    // Limits the loop to indices that both lists have, in case the skin's style count differs from
    // the cached one.
    const size_t n = std::min(styles->size(), Kept().cashedUnscaledFontSizes.size());
    for (size_t i = 0; i < n; ++i) {
        GuiStyle& s = (*styles)[i];
        s.fontSize = ScaledToInt(Kept().cashedUnscaledFontSizes[i], scale);
        s.padding.left = ScaledToInt(Kept().cashedUnscaledFontPaddingsLeft[i], scale);
        s.padding.right = ScaledToInt(Kept().cashedUnscaledFontPaddingsRight[i], scale);
    }
}

// With nothing cached the sizes were never scaled, and the first text will scale them at whatever
// size the screen has then.
void GUIUtils::AdjustFontSizesIfScaled() {
    if (!Kept().cashedUnscaledFontSizes.empty()) AdjustFontSizesToGUIScale();
}

void GUIUtils::CacheUnscaledFontSizes() {
    // From the skin as authored, of which the drawn one is a copy: the copy holds scaled sizes
    // once scaled, and a new run (the tests start many in one process) that read them as its
    // authored ones would scale them again, and again, until no font fits any screen.
    Assets* assets = Assets::Instance();
    std::vector<GuiStyle>* drawn = CustomStyles();
    std::vector<GuiStyle>* styles = assets && assets->globalGuiSkin ? &assets->globalGuiSkin->customStyles : drawn;
    // The cached values are later applied to the drawn skin by index, so the authored skin serves
    // only if it has as many styles; otherwise the drawn one is read.
    if (!styles || !drawn || styles->size() != drawn->size()) styles = drawn;
    if (!styles) return;
    Kept().cashedUnscaledFontSizes.assign(styles->size(), 0);
    Kept().cashedUnscaledFontPaddingsLeft.assign(styles->size(), 0);
    Kept().cashedUnscaledFontPaddingsRight.assign(styles->size(), 0);
    for (size_t i = 0; i < styles->size(); ++i) {
        Kept().cashedUnscaledFontSizes[i] = (*styles)[i].fontSize;
        Kept().cashedUnscaledFontPaddingsLeft[i] = (*styles)[i].padding.left;
        Kept().cashedUnscaledFontPaddingsRight[i] = (*styles)[i].padding.right;
    }
}

// Changes the drawn skin in place and keeps the vertical part of each anchor. Running it again
// does nothing, because no right anchor is left.
void GUIUtils::AdjustFontAlignmentForCurLanguage() {
    std::vector<GuiStyle>* styles = CustomStyles();
    if (!styles) return;
    for (GuiStyle& s : *styles) {
        switch (s.alignment) {
            case TextAnchor::UpperRight: s.alignment = TextAnchor::UpperLeft; break;
            case TextAnchor::MiddleRight: s.alignment = TextAnchor::MiddleLeft; break;
            case TextAnchor::LowerRight: s.alignment = TextAnchor::LowerLeft; break;
            default: break;
        }
    }
}

void GUIUtils::SetFullscreenAtNativeResolution() {
    const std::vector<Resolution> resolutions = Platform::Get().DisplayResolutions();
    if (resolutions.empty()) return;
    // Takes the last entry of the list without comparing sizes, so it relies on the platform
    // listing the largest last.
    Platform::Get().SetResolution(resolutions.back().width, resolutions.back().height, true);
}

// The skin keeps its scaled sizes; the emptied lists make the next InitializeFonts read the
// authored ones again.
void GUIUtils::ResetForTests() {
    Kept().areFontsInitialized = false;
    Kept().cashedUnscaledFontSizes.clear();
    Kept().cashedUnscaledFontPaddingsLeft.clear();
    Kept().cashedUnscaledFontPaddingsRight.clear();
}
