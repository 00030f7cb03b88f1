#include "localization/language_utils.h"

#include "engine/l10n/localization.h"

std::unique_ptr<LanguageTable> LanguageUtils::languagesExtData;

const LanguageExtData* LanguageTable::Find(std::string_view code) const {
    for (const Row& row : rows_)
        if (row.first == code) return &row.second;
    return nullptr;
}

const std::string& LanguageUtils::Get(std::string_view stringId) { return bs::L10n::Get(stringId); }

const LanguageTable& LanguageUtils::Languages() {
    if (!languagesExtData) InitLanguageExtData();
    return *languagesExtData;
}

void LanguageUtils::InitLanguageExtData() {
    languagesExtData = std::make_unique<LanguageTable>();
    LanguageTable& t = *languagesExtData;
    t.Add("EN", {"English", "English", 0, true});
    t.Add("RU", {"Russian", "Русский", 10, true});
    t.Add("DE", {"German", "Deutsch", 20, true});
    t.Add("FR", {"French", "Français", 30, true});
    t.Add("ES", {"Spanish", "Español", 40, true});
    t.Add("PT", {"Portuguese", "Português", 50, true});
    t.Add("IT", {"Italian", "Italiano", 60, true});
    t.Add("NL", {"Dutch", "Nederlands", 70, true});
    t.Add("JA", {"Japanese", "日本語", 80, false});
    t.Add("SV", {"Swedish", "Svenska", 90, true});
    t.Add("NO", {"Norwegian", "Norsk", 100, true});
    t.Add("DA", {"Danish", "Dansk", 110, true});
    t.Add("PL", {"Polish", "Polski", 120, true});
    t.Add("CS", {"Czech", "Čeština", 130, true});
    t.Add("TR", {"Turkish", "Türkçe", 140, true});
    t.Add("PT_BR", {"Brazilian", "Português (Brasil)", 49, true});
    t.Add("ZH", {"Chinese", "中文（简体）", 81, false});
    t.Add("ZH_TW", {"Taiwan", "中文（繁體）", 82, false});
    t.Add("KO", {"Korean", "한국어", 150, false});
    t.Add("HI", {"Hindi", "हिन्दी", 151, false});
    t.Add("FI", {"Finnish", "Suomi", 111, true});
    t.Add("RO", {"Romanian", "Română", 131, true});
    t.Add("HU", {"Hungarian", "Magyar", 132, true});
    t.Add("IN", {"Indonesian", "Indonesia", 220, true});
    t.Add("MS", {"Malay", "Melayu", 230, true});
    t.Add("TH", {"Thai", "ภาษาไทย", 260, false});
    t.Add("EL", {"Greek", "Ελληνικά", 270, false});
    t.Add("BG", {"Bulgarian", "Български", 280, true});
    t.Add("UK", {"Ukrainian", "Українська", 290, true});
    t.Add("ET", {"Estonian", "Eesti", 310, true});
    t.Add("LV", {"Latvian", "Latviešu", 320, true});
    t.Add("LT", {"Lithuanian", "Lietuvių", 330, true});
    t.Add("SR", {"Serbian", "Српски", 340, true});
    t.Add("SH", {"Serbo-croatian", "Srpskohrvatski", 341, true});
    t.Add("HR", {"Croatian", "Hrvatski", 350, true});
    t.Add("SK", {"Slovak", "Slovenčina", 360, true});
    t.Add("SL", {"Slovenian", "Slovenščina", 370, true});
    t.Add("AF", {"Afrikaans", "Afrikaans", 390, true});
    t.Add("VI", {"Vietnamese", "Tiếng Việt", 240, true});
}

const LanguageExtData& LanguageUtils::CurrentRow() {
    const LanguageTable& table = Languages();
    if (const LanguageExtData* row = table.Find(bs::L10n::CurrentLanguageName())) return *row;
    // Only a language file without a row here (or no language at all) gets this far. EN's row
    // is the safe answer: a name every user can read on the language button, and "safely
    // supported" is true because EN always draws, so the start screen does not keep sending
    // the user to the language choice for a language it cannot describe.
    return *table.Find("EN");
}

const std::string& LanguageUtils::GetCurLanguageIndigenousName() { return CurrentRow().indigenousName; }

bool LanguageUtils::IsCurrentLanguageSafelySupported() { return CurrentRow().fontHasIt; }
