/*
 * Feeds ParseLanguageFile small files from memory and checks both outcomes: the map of keys to
 * texts, or the line, column and message of the fault with the map left empty. Lines and columns
 * start at 1. A repeated key is not a failure; it goes into a separate list that the caller may
 * pass.
 */
#include <gtest/gtest.h>

#include "engine/l10n/language_file.h"

namespace bs {
namespace {

TEST(LanguageFile, ReadsTextsWithEscapesAndUnicode) {
    // The file opens with the three bytes of a UTF-8 byte order mark, which must be skipped and
    // not taken for content before the '{'.
    const std::string file =
        "\xEF\xBB\xBF{\n"
        "  \"STR_A\": \"Play\",\n"
        "  \"STR_B\" : \"say \\\"hi\\\"\\n\\tback\\\\slash\\/\",\n"
        "  \"STR_C\": \"\\u00e9\\u4E2D \\ud83d\\ude00\",\n"
        "  \"STR_D\": \"Čeština 中文 ภาษาไทย\",\n"
        "  \"STR_E\": \"\"\n"
        "}\n";
    TextMap texts;
    LanguageFileIssue error;
    ASSERT_TRUE(ParseLanguageFile(file, texts, error)) << error.line << ":" << error.column << " " << error.what;
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts["STR_A"], "Play");
    EXPECT_EQ(texts["STR_B"], "say \"hi\"\n\tback\\slash/");
    EXPECT_EQ(texts["STR_C"], "\xC3\xA9\xE4\xB8\xAD \xF0\x9F\x98\x80");
    EXPECT_EQ(texts["STR_D"], "Čeština 中文 ภาษาไทย");
    EXPECT_EQ(texts["STR_E"], "");
}

TEST(LanguageFile, EmptyObjectIsAFileWithoutTexts) {
    TextMap texts;
    LanguageFileIssue error;
    EXPECT_TRUE(ParseLanguageFile(" { } ", texts, error));
    EXPECT_TRUE(texts.empty());
}

// Each broken file names the spot a translator has to look at.
TEST(LanguageFile, BrokenFilesSayWhereAndWhat) {
    const struct {
        const char* label;
        std::string text;
        int line, column;
        const char* what;
    } cases[] = {
        {"empty file", "", 1, 1, "expected '{'"},
        {"an array", "[\"a\"]", 1, 1, "expected '{'"},
        {"missing comma", "{\n  \"A\": \"x\"\n  \"B\": \"y\"\n}", 3, 3, "expected ',' or '}'"},
        {"trailing comma", "{\"A\": \"x\",\n}", 2, 1, "expected a key"},
        {"unquoted key", "{A: \"x\"}", 1, 2, "expected a key"},
        {"missing colon", "{\"A\" \"x\"}", 1, 6, "expected ':'"},
        {"number value", "{\n\"A\": \"x\",\n\"B\": 12\n}", 3, 6, "\"B\" is not a text"},
        {"nested object", "{\"A\": {\"x\": \"y\"}}", 1, 7, "\"A\" is not a text"},
        {"null value", "{\"A\": null}", 1, 7, "\"A\" is not a text"},
        {"unterminated text", "{\"A\": \"x}", 1, 10, "ends inside a text"},
        {"line break in text", "{\"A\": \"x\ny\"}", 1, 9, "line break"},
        {"unknown escape", "{\"A\": \"a\\qb\"}", 1, 9, "unknown escape"},
        {"short \\u", "{\"A\": \"\\u12\"}", 1, 12, "four hex digits"},
        {"lone high surrogate", "{\"A\": \"\\ud83d!\"}", 1, 8, "surrogate"},
        {"lone low surrogate", "{\"A\": \"\\ude00\"}", 1, 8, "surrogate"},
        {"content after the object", "{\"A\": \"x\"} {}", 1, 12, "after the closing"},
        {"file ends early", "{\"A\": \"x\"", 1, 10, "ends before the closing"},
        // Columns count characters: the fault stands after three two-byte letters.
        {"column counts characters", "{\"A\": \"ééé\" x}", 1, 13, "expected ',' or '}'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TextMap texts;
        LanguageFileIssue error;
        EXPECT_FALSE(ParseLanguageFile(c.text, texts, error));
        // The map stays empty even when good entries stood before the fault, as "A" does in the
        // missing comma case.
        EXPECT_TRUE(texts.empty());
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_NE(error.what.find(c.what), std::string::npos) << error.what;
    }
}

TEST(LanguageFile, InvalidUtf8IsRefusedAtTheByte) {
    // C0 AF would decode to a plain slash, ED A0 80 to the surrogate U+D800 and F4 90 80 80 to
    // U+110000, one past the last code point. A cut-off sequence is reported at its first byte,
    // not at the quote that ends it too early.
    const struct {
        const char* label;
        std::string bytes;  // placed inside a text that starts at line 2, column 7
        int column;         // of the first bad byte
    } cases[] = {
        {"stray continuation byte", "\x80", 7},
        {"overlong slash", "\xC0\xAF", 7},
        {"overlong three bytes", "\xE0\x80\xAF", 7},
        {"encoded surrogate", "\xED\xA0\x80", 7},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 7},
        {"cut-off sequence", "\xE4\xB8", 7},
        {"latin-1 e acute", "caf\xE9", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = "{\n\"A\": \"" + c.bytes + "\"\n}";
        TextMap texts;
        LanguageFileIssue error;
        EXPECT_FALSE(ParseLanguageFile(file, texts, error));
        EXPECT_EQ(error.what, "invalid UTF-8");
        EXPECT_EQ(error.line, 2);
        EXPECT_EQ(error.column, c.column);
    }
}

TEST(LanguageFile, RepeatedKeyKeepsTheLastTextAndIsReported) {
    TextMap texts;
    LanguageFileIssue error;
    std::vector<LanguageFileIssue> duplicates;
    ASSERT_TRUE(ParseLanguageFile("{\"A\": \"one\",\n \"A\": \"two\"}", texts, error, &duplicates));
    EXPECT_EQ(texts["A"], "two");
    ASSERT_EQ(duplicates.size(), 1u);
    EXPECT_EQ(duplicates[0].line, 2);
    EXPECT_EQ(duplicates[0].column, 2);
}

}  // namespace
}  // namespace bs
