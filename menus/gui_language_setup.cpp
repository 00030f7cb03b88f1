#include "menus/gui_language_setup.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/l10n/localization.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"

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
    if (GUIUtils::DrawButton(rectButton, caption, CustomStyle::BTN_4_1) && !IsSwipeGesture()) {
        PlayClick();
        L10n::SwitchLanguage(code);
        GUIUtils::AdjustFontAlignmentForCurLanguage();
        StartLoading("StartScreen");
    }
}
