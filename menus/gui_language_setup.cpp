#include "menus/gui_language_setup.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/l10n/localization.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"
#include "menus/menu_text.h"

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

void GUILanguageSetup::DrawButton(int nButton, const Rect& rectButton) {
    const std::string& code = selectableLanguages[static_cast<size_t>(nButton)];
    const LanguageExtData* row = LanguageUtils::Languages().Find(code);
    // A shipped language without a row of the table shows its code name: still a readable choice.
    const std::string& caption = row ? row->indigenousName : code;
    // The language in use is marked, so a child sees what is chosen now.
    const CustomStyle look = code == L10n::CurrentLanguageName() ? CustomStyle::BTN_4_1_SELECTED : CustomStyle::BTN_4_1;
    const bool clicked = GUIUtils::DrawButton(rectButton, nullptr, look);
    // One line that shrinks to fit, so that a long name ("Português (Brasil)") never breaks out
    // of its button; the face ends above the button's thick lower rim.
    const Rect& r = rectButton;
    MenuText::Draw({r.x + r.width * 0.06f, r.y + r.height * 0.08f, r.width * 0.88f, r.height * 0.76f}, caption, CustomStyle::LABEL_CENTERED);
    if (clicked && !IsSwipeGesture()) {
        PlayClick();
        L10n::SwitchLanguage(code);
        GUIUtils::AdjustFontAlignmentForCurLanguage();
        StartLoading("StartScreen");
    }
}
