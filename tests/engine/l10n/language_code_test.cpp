/*
 * Pins the two-way mapping between language code names and their numbers: fixed pairs, a round
 * trip over the whole range, and names that must be refused.
 */
#include <gtest/gtest.h>

#include "engine/l10n/language_code.h"

namespace bs {
namespace {

// Content and saved data hold these numbers; a shifted enumerator breaks them silently.
TEST(LanguageCode, NumberingIsFixed) {
    // The pairs are spread over the range, so an enumerator put in or taken out shifts at least
    // the later ones: one more before AF would make it 4 instead of 3.
    const struct {
        const char* name;
        int value;
    } cases[] = {
        {"N", 0},     {"AA", 1},    {"AF", 3},    {"CS", 19},   {"EL", 24},   {"EN", 25},
        {"HA", 41},   {"HI", 42},   {"HE", 43},   {"HR", 44},   {"IN", 51},   {"JA", 56},
        {"NO", 86},   {"PT", 93},   {"RU", 98},   {"SH", 103},  {"TR", 126},  {"UK", 131},
        {"UR", 132},  {"VI", 134},  {"ZH", 141},  {"ZU", 142},  {"EN_US", 143}, {"EN_UK", 144},
        {"PT_BR", 145}, {"ZH_TW", 146},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto code = LanguageCodeFromName(c.name);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(static_cast<int>(*code), c.value);
        EXPECT_EQ(LanguageCodeName(*code), c.name);
    }
}

TEST(LanguageCode, EveryValueHasAUniqueNameThatMapsBack) {
    for (int i = 0; i < kLanguageCodeCount; ++i) {
        const auto name = LanguageCodeName(static_cast<LanguageCode>(i));
        ASSERT_FALSE(name.empty()) << i;
        // The way back also proves that names are unique: of two values sharing a name, only one
        // could come back.
        EXPECT_EQ(LanguageCodeFromName(name), static_cast<LanguageCode>(i)) << name;
    }
    // One past the end and one before the start both give an empty name.
    EXPECT_EQ(LanguageCodeName(static_cast<LanguageCode>(kLanguageCodeCount)), "");
    EXPECT_EQ(LanguageCodeName(static_cast<LanguageCode>(-1)), "");
}

TEST(LanguageCode, NamesMatchExactly) {
    for (const char* name : {"en", "Pt_BR", "PT-BR", "PTBR", "", "EN ", "XX"})
        EXPECT_FALSE(LanguageCodeFromName(name).has_value()) << '"' << name << '"';
}

}  // namespace
}  // namespace bs
