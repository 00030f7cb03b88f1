/*
 * Covers the way from a locale, a flag or a saved choice to the language in use, and the text
 * lookups in it. The mapping tests call their functions directly. The fixture tests write language
 * files into a folder of their own, set the null platform's locales or the saved preference, and
 * then run Init, which reads all of these; so whatever a test wants a start to see must be in
 * place before Start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "tests/support/engine_fixture.h"

namespace bs {
namespace {

using Codes = std::vector<std::string>;

TEST(LocaleMapping, SystemLocalesToCodeNames) {
    // The codes come in order of preference, the closest first: pt_BR gives PT_BR, then PT. For
    // Chinese a script outweighs the region, so zh-Hans-TW gives ZH although zh_TW gives ZH_TW
    // first. Some languages map to a code that differs from the locale's own letters, such as nb
    // and nn to NO and id to IN. A locale without a match gives an empty list.
    const struct {
        const char* locale;
        Codes codes;
    } cases[] = {
        {"de_DE", {"DE"}},
        {"de", {"DE"}},
        {"fr-CA", {"FR"}},
        {"pt_BR", {"PT_BR", "PT"}},
        {"pt-BR", {"PT_BR", "PT"}},
        {"pt_PT", {"PT"}},
        {"en_US.UTF-8", {"EN_US", "EN"}},
        {"en_GB", {"EN"}},
        {"zh_TW", {"ZH_TW", "ZH"}},
        {"zh_Hant", {"ZH_TW", "ZH"}},
        {"zh-Hant-HK", {"ZH_TW", "ZH"}},
        {"zh_HK", {"ZH_TW", "ZH"}},
        {"zh_CN", {"ZH"}},
        {"zh-Hans-TW", {"ZH"}},
        {"zh", {"ZH"}},
        {"nb_NO", {"NO"}},
        {"nn", {"NO"}},
        {"id_ID", {"IN"}},
        {"sr_Latn", {"SH", "SR"}},
        {"sr_RS@latin", {"SH", "SR"}},
        {"sr_RS", {"SR"}},
        {"es_419", {"ES"}},
        {"C", {}},
        {"POSIX", {}},
        {"", {}},
        {"fil_PH", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(L10n::LanguagesOfLocale(c.locale), c.codes) << c.locale;
}

TEST(LanguageFlag, UsualFormsInAnyCase) {
    // The languages that ship.
    const Codes shipped = L10n::LanguageFilesIn(std::string(BRAINSPROUTS_TEST_CONTENT) + "/languages");
    // Stops the test when the folder was not found or its set of languages changed; the expected
    // names below depend on what ships.
    ASSERT_EQ(shipped.size(), 39u);
    // Letter case and the separator don't matter here, and a regional form falls back to the plain
    // language: en_US gives EN. Without a match the result is empty; English does not step in as
    // it does for the start language.
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        {"de", "DE"},         {"DE", "DE"},       {"de_DE.UTF-8", "DE"}, {"de-DE", "DE"},   {"De", "DE"},
        {"pt-BR", "PT_BR"},   {"pt_BR", "PT_BR"}, {"PT_BR", "PT_BR"},    {"pt-br", "PT_BR"}, {"pt", "PT"},
        {"pt_PT", "PT"},      {"zh-Hant", "ZH_TW"}, {"zh-TW", "ZH_TW"}, {"zh_tw", "ZH_TW"}, {"zh-Hans", "ZH"},
        {"zh_CN.UTF-8", "ZH"}, {"en_US", "EN"},   {"nb", "NO"},          {"id", "IN"},      {"sr-Latn", "SH"},
        {"xx", ""},           {"", ""},           {"C", ""},             {"ar", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(L10n::ResolveLanguageName(c.given, shipped), c.expected) << c.given;
}

TEST(StartLanguage, SavedThenSystemThenEnglish) {
    const Codes shipped = {"DE", "EN", "NO", "PT", "PT_BR", "ZH"};
    // A saved choice counts only if it still ships. Then each locale is tried in turn: for ar_EG,
    // pt_PT, de_DE the first has no shipped language, the second gives PT, and de_DE is not
    // reached although DE ships. English is the last resort.
    const struct {
        const char* label;
        std::string saved;
        Codes locales;
        std::string expected;
    } cases[] = {
        {"saved and still shipped", "DE", {"pt_BR"}, "DE"},
        {"saved but no longer shipped", "RU", {"pt_BR"}, "PT_BR"},
        {"saved but gone, no usable locale", "RU", {"ar_EG"}, "EN"},
        {"nothing saved: system language", "", {"nb_NO"}, "NO"},
        {"regional variant not shipped: the plain language", "", {"zh_TW"}, "ZH"},
        {"first usable locale wins", "", {"ar_EG", "pt_PT", "de_DE"}, "PT"},
        {"no locales at all", "", {}, "EN"},
        {"unknown locale", "", {"C"}, "EN"},
        {"saved text is matched exactly", "de", {"ar"}, "EN"},
    };
    for (const auto& c : cases) EXPECT_EQ(L10n::ChooseStartLanguage(c.saved, c.locales, shipped), c.expected) << c.label;
}

// A content folder of the test's own, so that broken files can be shipped.
class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = TempDir() + "/languages";
        std::filesystem::create_directories(dir_);
        // The tests count log lines, so those written while the engine was set up must not be
        // among them.
        log.Clear();
    }
    void Ship(const std::string& code, const std::string& bytes) {
        // Binary mode keeps line ends and invalid bytes as given; the expected lines and columns
        // rely on that.
        std::ofstream(dir_ + "/" + code + ".json", std::ios::binary) << bytes;
    }
    // The text carries the code of its file, so a lookup shows which language answered.
    void ShipGood(const std::string& code) { Ship(code, "{\"STR_PLAY\": \"play-" + code + "\"}"); }
    // Calling this again in the same test stands for the next start: the preferences set so far
    // are still there.
    void Start() { L10n::Init(dir_); }
    std::string dir_;
};

// Read at Init, or read ahead on a worker (as a start does) and taken by Init: the same.
TEST_F(LocalizationTest, BrokenFilesAreReportedAndNotOffered) {
    ShipGood("EN");
    ShipGood("NL");
    Ship("DE", "{\n  \"STR_PLAY\": \"Spielen\"\n  \"STR_LOADING\": \"Laden\"\n}\n");
    // The lone byte E9 is Latin-1, not UTF-8. The text opens at column 15 and J, o, u take 16 to
    // 18, so the fault is at 19.
    Ship("FR", "{\n  \"STR_PLAY\": \"Jou\xE9r\"\n}\n");
    Ship("IT", "{\n  \"STR_PLAY\": \"Gioca\",\n  \"STR_COUNT\": 3\n}\n");
    // Well-formed content, but the file's name is no language code; this makes the fourth error.
    Ship("notes", "{}");
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read at Init");
        log.Clear();
        if (ahead) {
            L10n::ReadInBackground(dir_);
            EXPECT_TRUE(log.Errors().empty()) << "the lines wait for Init";
        }
        // The system asks for just the three languages whose files are broken, so the start has to
        // pass over them all and end in English.
        null.platform.locales = {"de_DE", "fr_FR", "it_IT"};
        Start();

        EXPECT_EQ(L10n::AvailableLanguages(), (Codes{"EN", "NL"}));
        EXPECT_EQ(L10n::CurrentLanguageName(), "EN");
        EXPECT_EQ(L10n::Get("STR_PLAY"), "play-EN");
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size(), 4u);
        auto errorAbout = [&](const std::string& file) {
            for (const auto& e : errors)
                if (e.find(file) != std::string::npos) return e;
            // Handing back a text instead of failing here lets the checks below fail with a
            // message that names the file.
            return std::string("(no error names " + file + ")");
        };
        EXPECT_NE(errorAbout("DE.json").find("line 3, column 3"), std::string::npos) << errorAbout("DE.json");
        EXPECT_NE(errorAbout("FR.json").find("line 2, column 19: invalid UTF-8"), std::string::npos) << errorAbout("FR.json");
        EXPECT_NE(errorAbout("IT.json").find("line 3, column 16: the value of \"STR_COUNT\" is not a text"), std::string::npos)
            << errorAbout("IT.json");
        EXPECT_NE(errorAbout("notes.json").find("not a language code name"), std::string::npos);
        EXPECT_FALSE(L10n::SwitchLanguage("DE"));
        EXPECT_EQ(L10n::CurrentLanguageName(), "EN");
    }
}

TEST_F(LocalizationTest, AReadingAheadOfAnotherFolderIsNotUsed) {
    ShipGood("EN");
    L10n::ReadInBackground(TempDir() + "/no-languages-here");
    Start();
    EXPECT_EQ(L10n::AvailableLanguages(), (Codes{"EN"}));
    // The other folder's result is dropped together with its complaint: a start without languages
    // logs an error, and none may show up here.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(LocalizationTest, BrokenSavedLanguageFallsToTheSystemLanguage) {
    ShipGood("EN");
    ShipGood("NL");
    // The value is missing, so DE is not offered and the saved choice can't be used; nl_BE then
    // leads to NL.
    Ship("DE", "{\"STR_PLAY\": }");
    Prefs::SetString(L10n::kPrefsKey, "DE");
    null.platform.locales = {"nl_BE"};
    Start();
    EXPECT_EQ(L10n::CurrentLanguageName(), "NL");
    EXPECT_EQ(L10n::CurrentLanguage(), LanguageCode::NL);
    EXPECT_EQ(log.Errors().size(), 1u);  // the file, nothing about the saved choice
}

TEST_F(LocalizationTest, SavedLanguageThatNoLongerShipsIsSilent) {
    ShipGood("EN");
    ShipGood("PT");
    Prefs::SetString(L10n::kPrefsKey, "SV");
    null.platform.locales = {"pt_BR"};
    Start();
    EXPECT_EQ(L10n::CurrentLanguageName(), "PT");
    // Not a line at any level, since a language that is gone is no fault of the player's files.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizationTest, BrokenEnglishStillStartsInSomething) {
    Ship("EN", "{");
    ShipGood("RU");
    // Neither the system's language nor English can be used, so the start takes the one that is
    // left.
    null.platform.locales = {"ja_JP"};
    Start();
    EXPECT_EQ(L10n::CurrentLanguageName(), "RU");
    EXPECT_EQ(L10n::Get("STR_PLAY"), "play-RU");
}

TEST_F(LocalizationTest, NoLanguagesShowsMarkedKeys) {
    Start();
    EXPECT_TRUE(L10n::AvailableLanguages().empty());
    // N, number 0, stands for no language at all.
    EXPECT_EQ(L10n::CurrentLanguage(), LanguageCode::N);
    EXPECT_EQ(L10n::Get("STR_PLAY"), "#!#STR_PLAY#!#");
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(LocalizationTest, SwitchIsImmediateSavedAndToldToTheRenderer) {
    ShipGood("EN");
    ShipGood("DE");
    ShipGood("PT_BR");
    Start();
    EXPECT_EQ(null.renderer.languageHint, "EN");

    ASSERT_TRUE(L10n::SwitchLanguage("PT_BR"));
    EXPECT_EQ(L10n::Get("STR_PLAY"), "play-PT_BR");
    EXPECT_EQ(L10n::CurrentLanguage(), LanguageCode::PT_BR);
    EXPECT_EQ(null.renderer.languageHint, "PT_BR");
    EXPECT_EQ(Prefs::GetString(L10n::kPrefsKey), "PT_BR");

    // The next start comes back in it, whatever the system says.
    null.platform.locales = {"de_DE"};
    // Emptied so that the check below proves the second start sets the hint anew.
    null.renderer.languageHint.clear();
    Start();
    EXPECT_EQ(L10n::CurrentLanguageName(), "PT_BR");
    EXPECT_EQ(null.renderer.languageHint, "PT_BR");
}

TEST_F(LocalizationTest, RunLanguageIsNotSaved) {
    ShipGood("EN");
    ShipGood("DE");
    ShipGood("FR");
    Start();
    ASSERT_TRUE(L10n::SwitchLanguage("FR"));
    ASSERT_TRUE(L10n::SetRunLanguage("DE"));
    EXPECT_EQ(L10n::Get("STR_PLAY"), "play-DE");
    EXPECT_EQ(null.renderer.languageHint, "DE");
    // The run language changes the texts and the hint but leaves the saved choice alone, so the
    // next start is back in FR.
    EXPECT_EQ(Prefs::GetString(L10n::kPrefsKey), "FR");
    Start();
    EXPECT_EQ(L10n::CurrentLanguageName(), "FR");

    log.Clear();
    // An unknown code changes nothing: the language stays, and the error names the code that was
    // refused.
    EXPECT_FALSE(L10n::SetRunLanguage("XX"));
    EXPECT_EQ(L10n::CurrentLanguageName(), "FR");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "XX"));
}

TEST_F(LocalizationTest, MissingKeyComesBackMarked) {
    ShipGood("EN");
    Start();
    EXPECT_EQ(L10n::Get("STR_NOT_THERE"), "#!#STR_NOT_THERE#!#");
    // Get returns a reference, and the marked text is kept after the first lookup, so both calls
    // give the same object.
    EXPECT_EQ(&L10n::Get("STR_NOT_THERE"), &L10n::Get("STR_NOT_THERE"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizationTest, BuildContentStartsInEnglishOnTheNullPlatform) {
    L10n::Init();
    EXPECT_EQ(L10n::CurrentLanguageName(), "EN");
    EXPECT_GE(L10n::AvailableLanguages().size(), 20u);
    EXPECT_TRUE(std::is_sorted(L10n::AvailableLanguages().begin(), L10n::AvailableLanguages().end()));
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace bs
