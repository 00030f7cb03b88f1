#include "menus/gui_language_setup.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/imgui/gui.h"
#include "engine/l10n/localization.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"
#include "gui/menu_text.h"

using namespace bs;

BS_REGISTER_COMPONENT(GUILanguageSetup);
void GUILanguageSetup::DescribeFields(TypeBuilder<GUILanguageSetup>& t) {
    t.Field("selectableLanguages", &GUILanguageSetup::selectableLanguages).Markers(CanBeEmpty).Hidden().NonSerialized();
}

void GUILanguageSetup::SortByRank(std::vector<std::string>& codes) {
    const LanguageTable& table = LanguageUtils::Languages();
    auto rank = [&table](const std::string& code) {
        const LanguageExtData* row = table.Find(code);
        return row ? row->marketingRank : 1000000;
    };
    std::stable_sort(codes.begin(), codes.end(), [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
}

void GUILanguageSetup::OnAwake() {
    if (selectableLanguages.empty()) {
        selectableLanguages = L10n::AvailableLanguages();
        SortByRank(selectableLanguages);
    }
    if (selectableLanguages.empty()) Log::Error("supportedLanguages must not be empty!");
    PagedFlowMenu::OnAwake();
}

void GUILanguageSetup::ChooseGrid(float unscaledWidth, float unscaledHeight) {
    UseUprightGrid(unscaledWidth, unscaledHeight, 2, 48 * GUIScale::TextGrowth());
}

int GUILanguageSetup::FirstPage(int storedPage) {
    const auto current = std::find(selectableLanguages.begin(), selectableLanguages.end(), L10n::CurrentLanguageName());
    if (current == selectableLanguages.end()) return storedPage;
    return PageOfButton(static_cast<int>(current - selectableLanguages.begin()));
}

const std::string& GUILanguageSetup::CaptionOf(int nButton) const {
    const std::string& code = selectableLanguages[static_cast<size_t>(nButton)];
    const LanguageExtData* row = LanguageUtils::Languages().Find(code);
    // A shipped language without a row of the table shows its code name: still a readable choice.
    return row ? row->indigenousName : code;
}

void GUILanguageSetup::FitCaptions(const Rect& box) {
    const GuiStyle& style = MenuText::OneLine(CustomStyle::LABEL_CENTERED, 0, GUIScale::TextGrowth());
    if (captionBox_.x == box.width && captionBox_.y == box.height && captionStyleSize_ == style.fontSize &&
        captionAsDrawn_.size() == selectableLanguages.size())
        return;
    captionBox_ = {box.width, box.height};
    captionStyleSize_ = style.fontSize;
    // Each name as large as it fits, on one line or two.
    captionAsDrawn_.assign(selectableLanguages.size(), std::string());
    captionSize_.assign(selectableLanguages.size(), 0);
    for (size_t n = 0; n < selectableLanguages.size(); ++n) {
        const std::string& name = CaptionOf(static_cast<int>(n));
        captionSize_[n] = MenuText::LargestSizeBetweenWords({name}, style, captionBox_);
        if (!MenuText::FitBetweenWords(name, style, captionSize_[n], captionBox_, &captionAsDrawn_[n])) captionAsDrawn_[n] = name;
    }
}

void GUILanguageSetup::DrawButton(int nButton, const Rect& rectButton) {
    const std::string& code = selectableLanguages[static_cast<size_t>(nButton)];
    // The language in use is marked, so a child sees what is chosen now.
    const CustomStyle look = code == L10n::CurrentLanguageName() ? CustomStyle::BTN_4_1_SELECTED : CustomStyle::BTN_4_1;
    const bool clicked = GUIUtils::DrawButton(rectButton, nullptr, look);
    // The face ends above the button's thick lower rim. A long name ("Português (Brasil)") takes
    // two lines, broken between its words, rather than shrinking; never more, so it never
    // breaks out of its button.
    const Rect& r = rectButton;
    const Rect box{r.x + r.width * 0.04f, r.y + r.height * 0.08f, r.width * 0.92f, r.height * 0.76f};
    FitCaptions(box);
    GUI::Label(box, captionAsDrawn_[static_cast<size_t>(nButton)],
               MenuText::OneLine(CustomStyle::LABEL_CENTERED, captionSize_[static_cast<size_t>(nButton)], GUIScale::TextGrowth()));
    if (clicked && !IsSwipeGesture()) {
        PlayClick();
        L10n::SwitchLanguage(code);
        GUIUtils::AdjustFontAlignmentForCurLanguage();
        StartLoading("StartScreen");
    }
}
