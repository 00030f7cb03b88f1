// Words found by ICU for the voices: Thai handed to espeak-ng word by word, and words counted
// in scripts written with and without spaces.
#include "words.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "espeak.h"
#include "plan.h"

using namespace brainsprouts::voices;

namespace {

TEST(VoiceWords, SpacesGoBetweenTouchingWordsOnly) {
    const struct {
        const char* text;
        const char* locale;
        const char* spaced;
    } cases[] = {
        {"เปิดการ์ดสองใบ หาภาพที่เหมือนกัน!", "th", "เปิด การ์ด สอง ใบ หา ภาพ ที่ เหมือน กัน!"},
        {"สวัสดี! มาเล่นด้วยกันนะ!", "th", "สวัสดี! มา เล่น ด้วย กัน นะ!"},
        {"Tap the numbers in order: 1, 2, 3...", "en", "Tap the numbers in order: 1, 2, 3..."},
        {"", "th", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithSpacesBetweenWords(c.text, c.locale), c.spaced) << c.text;
}

TEST(VoiceWords, CountsWordsButNotPunctuation) {
    const struct {
        const char* text;
        const char* locale;
        int words;
    } cases[] = {
        {"Tap the numbers in order: 1, 2, 3...", "en", 8},
        {"เปิดการ์ดสองใบ หาภาพที่เหมือนกัน!", "th", 9},
        {"翻開兩張卡片，找出一樣的圖！", "zh", 8},
        {"!!! ...", "en", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CountWords(c.text, c.locale), c.words) << c.text;
}

// Read as one run of letters, a Thai sentence comes back from espeak-ng in a few long groups of
// phonemes; word by word, in at least one group a word.
TEST(VoiceWords, ShippedThaiIsReadWordByWord) {
    Plan plan;
    std::vector<std::string> errors;
    ASSERT_TRUE(LoadPlan(BRAINSPROUTS_VOICE_SETTINGS, BRAINSPROUTS_LANGUAGES_DIR, plan, errors));
    ASSERT_TRUE(plan.languages.at("TH").spacesBetweenWords);
    int checked = 0;
    for (const Job& job : plan.jobs) {
        if (job.language != "TH") continue;
        SCOPED_TRACE(job.key + ": " + job.text);
        std::string phonemes, error;
        ASSERT_TRUE(Phonemes(job.settings, job.text, phonemes, error)) << error;
        std::istringstream groups(phonemes);
        int count = 0;
        for (std::string group; groups >> group;) ++count;
        EXPECT_GE(count, CountWords(job.text, "th")) << phonemes;
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(plan.keys.size()));
}

}  // namespace
