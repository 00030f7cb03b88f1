/*
 * Passes text lookups on to the localization package and keeps a table of its own with each
 * language's names and list rank. The table is built at the first request, and the current
 * language's code name selects the row, with EN as the fallback. Whether the language can be
 * displayed is found by running its texts past the renderer.
 */
#include "localization/language_utils.h"

#include "engine/l10n/localization.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

std::unique_ptr<LanguageTable> LanguageUtils::languagesExtData;

const LanguageExtData* LanguageTable::Find(std::string_view code) const {
    // A linear scan, so the first of two rows with the same code wins. The returned pointer goes
    // into the row vector and is good until the next Add.
    for (const Row& row : rows_)
        if (row.first == code) return &row.second;
    return nullptr;
}

const std::string& LanguageUtils::Get(std::string_view stringId) { return bs::L10n::Get(stringId); }

const LanguageTable& LanguageUtils::Languages() {
    if (!languagesExtData) InitLanguageExtData();
    return *languagesExtData;
}

// Codes must equal the names the localization package reports, letter for letter, or the language
// falls back to EN. Ranks set the list order independently of the row order, and the gaps leave
// room for insertions.
void LanguageUtils::InitLanguageExtData() {
    languagesExtData = std::make_unique<LanguageTable>();
    LanguageTable& t = *languagesExtData;
    t.Add("EN", {"English", "English", 0});
    t.Add("RU", {"Russian", "Русский", 10});
    t.Add("DE", {"German", "Deutsch", 20});
    t.Add("FR", {"French", "Français", 30});
    t.Add("ES", {"Spanish", "Español", 40});
    t.Add("PT", {"Portuguese", "Português", 50});
    t.Add("IT", {"Italian", "Italiano", 60});
    t.Add("NL", {"Dutch", "Nederlands", 70});
    t.Add("JA", {"Japanese", "日本語", 80});
    t.Add("SV", {"Swedish", "Svenska", 90});
    t.Add("NO", {"Norwegian", "Norsk", 100});
    t.Add("DA", {"Danish", "Dansk", 110});
    t.Add("PL", {"Polish", "Polski", 120});
    t.Add("CS", {"Czech", "Čeština", 130});
    t.Add("TR", {"Turkish", "Türkçe", 140});
    // Rank 49 puts this just before PT at 50, although it is entered much later.
    t.Add("PT_BR", {"Brazilian", "Português (Brasil)", 49});
    t.Add("ZH", {"Chinese", "中文（简体）", 81});
    t.Add("ZH_TW", {"Taiwan", "中文（繁體）", 82});
    t.Add("KO", {"Korean", "한국어", 150});
    t.Add("HI", {"Hindi", "हिन्दी", 151});
    t.Add("FI", {"Finnish", "Suomi", 111});
    t.Add("RO", {"Romanian", "Română", 131});
    t.Add("HU", {"Hungarian", "Magyar", 132});
    t.Add("IN", {"Indonesian", "Indonesia", 220});
    t.Add("MS", {"Malay", "Melayu", 230});
    t.Add("TH", {"Thai", "ภาษาไทย", 260});
    t.Add("EL", {"Greek", "Ελληνικά", 270});
    t.Add("BG", {"Bulgarian", "Български", 280});
    t.Add("UK", {"Ukrainian", "Українська", 290});
    t.Add("ET", {"Estonian", "Eesti", 310});
    t.Add("LV", {"Latvian", "Latviešu", 320});
    t.Add("LT", {"Lithuanian", "Lietuvių", 330});
    t.Add("SR", {"Serbian", "Српски", 340});
    t.Add("SH", {"Serbo-croatian", "Srpskohrvatski", 341});
    t.Add("HR", {"Croatian", "Hrvatski", 350});
    t.Add("SK", {"Slovak", "Slovenčina", 360});
    t.Add("SL", {"Slovenian", "Slovenščina", 370});
    t.Add("AF", {"Afrikaans", "Afrikaans", 390});
    // Entered last, yet its rank of 240 places it between MS at 230 and TH at 260.
    t.Add("VI", {"Vietnamese", "Tiếng Việt", 240});
}

const LanguageExtData& LanguageUtils::CurrentRow() {
    const LanguageTable& table = Languages();
    if (const LanguageExtData* row = table.Find(bs::L10n::CurrentLanguageName())) return *row;
    // Only a language file without a row here (or no language at all) gets this far. EN's row
    // is the safe answer: a name every user can read on the language button.
    return *table.Find("EN");
}

const std::string& LanguageUtils::GetCurLanguageIndigenousName() { return CurrentRow().indigenousName; }

bool LanguageUtils::IsCurrentLanguageSafelySupported() {
    // Asked once per installation (the first start screen), so the whole language is checked:
    // a few hundred characters against faces the first frame opens anyway.
    bs::IRenderer* renderer = bs::Engine::Current().renderer;
    // The renderer is tested first, so the lambda never runs with a null pointer. It ignores its
    // first argument and judges the text alone.
    return renderer && bs::L10n::AllTexts([renderer](std::string_view, std::string_view text) { return renderer->CanDrawText(text); });
}
