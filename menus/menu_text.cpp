#include "menus/menu_text.h"

#include <algorithm>
#include <vector>

#include "engine/core/run_state.h"
#include "engine/imgui/gui.h"
#include "gui/gui_utils.h"

using namespace bs;

namespace MenuText {

namespace {
struct Entry {
    CustomStyle style;
    int maxFontSize;
    GuiStyle copy;
};
// A handful of entries (a style and a size cap per kind of caption), made once each.
std::vector<Entry>& Cache() {
    static std::vector<Entry> cache;
    return cache;
}
// The copies follow the skin and the font sizes of the run.
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("MenuText", [] { Cache().clear(); });
}  // namespace

const GuiStyle& OneLine(CustomStyle style, int maxFontSize) {
    GUIUtils::InitializeFonts();
    const GuiStyle& source = GUIUtils::GetStyle(style);
    auto& cache = Cache();
    auto it = std::find_if(cache.begin(), cache.end(), [&](const Entry& e) { return e.style == style && e.maxFontSize == maxFontSize; });
    if (it == cache.end()) {
        cache.push_back({style, maxFontSize, {}});
        it = cache.end() - 1;
        it->copy.fontSize = -1;
    }
    const int wanted = maxFontSize > 0 ? std::min(source.fontSize, maxFontSize) : source.fontSize;
    GuiStyle& copy = it->copy;
    if (copy.fontSize != wanted || copy.alignment != source.alignment || !(copy.padding == source.padding) ||
        copy.normal.textColor != source.normal.textColor) {
        copy = source;
        copy.wordWrap = false;
        copy.fontSize = wanted;
    }
    return copy;
}

void Draw(const Rect& rect, std::string_view text, CustomStyle style, float maxFontFraction) {
    // The cap is rounded to whole pixels, so a box of one size always finds the same entry.
    const int cap = maxFontFraction > 0 ? std::max(1, static_cast<int>(rect.height * maxFontFraction)) : 0;
    GUI::Label(rect, text, OneLine(style, cap));
}

}  // namespace MenuText
