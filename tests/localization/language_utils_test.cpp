/*
 * Checks the language table and what LanguageUtils answers about the current language. The two
 * plain suites read only the table: its rows, its exact lookups and the order its ranks give. The
 * tests on the engine fixture first switch the language and then query, because the name, the
 * texts and the glyph check depend on whichever language is current at the call. The last test
 * loads its own small language files, and the null renderer decides which characters can be drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/l10n/localization.h"
#include "localization/language_utils.h"
#include "tests/support/engine_fixture.h"

namespace {

TEST(LanguageUtilsTable, BuiltOnceWithThirtyNineRowsInEntryOrder) {
    const LanguageTable& table = LanguageUtils::Languages();
    // Compares addresses, not contents: a table rebuilt on each call would hold equal rows and
    // still fail.
    EXPECT_EQ(&table, &LanguageUtils::Languages());
    // Stops the test on a short table, because the iterator steps below would run past its end.
    ASSERT_EQ(table.Count(), 39u);
    EXPECT_EQ(table.begin()->first, "EN");
    EXPECT_EQ((table.end() - 1)->first, "VI");
    EXPECT_EQ((table.begin() + 15)->first, "PT_BR");  // entered after TR, though it sorts before PT

    std::set<std::string> codes;
    std::set<int> ranks;
    for (const auto& [code, data] : table) {
        codes.insert(code);
        // A set drops duplicates, so two rows sharing a rank would leave 38 entries for 39 rows.
        ranks.insert(data.marketingRank);
        EXPECT_TRUE(bs::LanguageCodeFromName(code).has_value()) << code;
        EXPECT_FALSE(data.IndigenousName().empty()) << code;
    }
    EXPECT_EQ(codes.size(), 39u);
    EXPECT_EQ(ranks.size(), 39u) << "two languages share a place in the list";
}

TEST(LanguageUtilsTable, LookupsAreExact) {
    const LanguageTable& table = LanguageUtils::Languages();
    ASSERT_NE(table.Find("PT_BR"), nullptr);
    EXPECT_EQ(table.Find("PT_BR")->IndigenousName(), "Português (Brasil)");
    EXPECT_EQ(table.Find("pt_br"), nullptr);
    // A language without a row gives null, not the EN row. The fallback to EN's name belongs to
    // the current-language query, tested further down with AR.
    EXPECT_EQ(table.Find("AR"), nullptr);
    EXPECT_EQ(table.Find("HE"), nullptr);
}

TEST(LanguageUtilsTable, SortingByRank) {
    std::vector<std::pair<int, std::string>> byRank;
    // Pairs compare by rank first, so a plain sort gives list order; the code would only break a
    // tie.
    for (const auto& [code, data] : LanguageUtils::Languages()) byRank.emplace_back(data.marketingRank, code);
    std::sort(byRank.begin(), byRank.end());
    std::vector<std::string> order;
    for (const auto& r : byRank) order.push_back(r.second);
    const std::vector<std::string> head = {"EN", "RU", "DE", "FR", "ES", "PT_BR", "PT", "IT", "NL", "JA", "ZH", "ZH_TW"};
    // Reads twelve entries of order without checking its length, so the table must hold at least
    // as many rows as head.
    EXPECT_TRUE(std::equal(head.begin(), head.end(), order.begin()));
    // Gives the index in rank order. A code that is not found yields order.size(), one past the
    // last index.
    auto at = [&](const char* code) { return std::find(order.begin(), order.end(), code) - order.begin(); };
    EXPECT_EQ(at("FI"), at("DA") + 1);
    EXPECT_EQ(at("SH"), at("SR") + 1);
    EXPECT_EQ(at("VI"), at("MS") + 1);
    EXPECT_EQ(at("TH"), at("VI") + 1);
    EXPECT_EQ(order.back(), "AF");
}

// The languages shipped in the build, sorted as the language choice sorts them.
class LanguageUtilsTest : public bs::EngineTest {};

TEST_F(LanguageUtilsTest, ShippedLanguagesByRankStartWithEnglishAndPutBrazilianBeforePortuguese) {
    std::vector<std::string> shipped = bs::L10n::AvailableLanguages();
    const LanguageTable& table = LanguageUtils::Languages();
    // The sort below dereferences Find() for each code, so a missing row has to end the test here.
    for (const auto& code : shipped) ASSERT_NE(table.Find(code), nullptr) << code << " ships without a row";
    std::sort(shipped.begin(), shipped.end(), [&](const std::string& a, const std::string& b) {
        return table.Find(a)->marketingRank < table.Find(b)->marketingRank;
    });
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(shipped.front(), "EN");
    const auto pt = std::find(shipped.begin(), shipped.end(), "PT");
    ASSERT_NE(pt, shipped.end());
    // With PT in first place, pt - 1 would step before the start of the vector.
    ASSERT_NE(pt, shipped.begin());
    EXPECT_EQ(*(pt - 1), "PT_BR");
}

TEST_F(LanguageUtilsTest, CurrentLanguageBrazilian) {
    ASSERT_TRUE(bs::L10n::SwitchLanguage("PT_BR"));
    EXPECT_EQ(LanguageUtils::GetCurLanguageIndigenousName(), "Português (Brasil)");
    EXPECT_TRUE(LanguageUtils::IsCurrentLanguageSafelySupported());
    EXPECT_FALSE(LanguageUtils::IsCurrentLanguageRightToLeft());
}

TEST_F(LanguageUtilsTest, TextsComeFromTheCurrentLanguage) {
    ASSERT_TRUE(bs::L10n::SwitchLanguage("EN"));
    const std::string english = LanguageUtils::Get("STR_PLAY");
    ASSERT_TRUE(bs::L10n::SwitchLanguage("DE"));
    const std::string german = LanguageUtils::Get("STR_PLAY");
    EXPECT_EQ(english, "Play");
    EXPECT_NE(german, english);
    // A missing text comes back as its key between #!# marks, which would also differ from the
    // English one. This check tells a real translation from that echo.
    EXPECT_EQ(german.find("#!#"), std::string::npos);
    log.Clear();
    EXPECT_EQ(LanguageUtils::Get("STR_NO_SUCH_TEXT"), "#!#STR_NO_SUCH_TEXT#!#");
    EXPECT_TRUE(log.Lines().empty());
}

// Fixture languages for the rows the build may not ship yet, and one without a row. Whether a
// language can be shown comes from the renderer's glyphs: here the null renderer lacks one kana.
TEST_F(LanguageUtilsTest, SafelySupportedWhenTheFontsHaveEveryCharacterOfTheLanguage) {
    const std::string dir = TempDir() + "/languages";
    std::filesystem::create_directories(dir);
    const std::pair<const char*, const char*> files[] = {
        {"EN", "{\"STR_PLAY\": \"Play\"}"},
        {"ZH_TW", "{\"STR_PLAY\": \"玩\"}"},
        // Only the last text has the missing kana: every text counts, not just the first.
        {"JA", "{\"STR_PLAY\": \"あそぶ\", \"STR_OK\": \"はい\", \"STR_NO\": \"いいえ\", \"STR_X\": \"ねこのえ\"}"},
        {"AR", "{\"STR_PLAY\": \"x\"}"},
    };
    // The temporary stream closes at the end of each statement, so the text is written out before
    // Init is given the folder.
    for (const auto& [code, json] : files) std::ofstream(dir + "/" + code + ".json") << json;
    bs::L10n::Init(dir);
    // U+306E is の, the third character of ねこのえ. No other text in the files above contains it, so
    // only JA should be refused.
    null.renderer.missingGlyphs = {U'\u306e'};

    const struct {
        const char* code;
        const char* name;
        bool safe;
    } cases[] = {
        {"ZH_TW", "中文（繁體）", true},
        {"JA", "日本語", false},
        {"EN", "English", true},
        {"AR", "English", true},  // no row: EN's name stands in; its one text draws
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(bs::L10n::SetRunLanguage(c.code));
        EXPECT_EQ(LanguageUtils::GetCurLanguageIndigenousName(), c.name);
        EXPECT_EQ(LanguageUtils::IsCurrentLanguageSafelySupported(), c.safe);
    }
    // JA was refused in the loop and must pass once the glyph is back, so an answer remembered per
    // language would fail here.
    null.renderer.missingGlyphs.clear();
    ASSERT_TRUE(bs::L10n::SetRunLanguage("JA"));
    EXPECT_TRUE(LanguageUtils::IsCurrentLanguageSafelySupported());
}

}  // namespace
