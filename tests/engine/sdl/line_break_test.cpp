// Where the text layout ends its lines in the languages with rules of their own: Korean between
// its words only (shrinking rather than cutting one), Japanese never starting a line with a
// closing mark or a small kana, nor leaving one character alone on its last line.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/sdl_text.h"

using namespace bs;

namespace {

TextDrawCmd Wrapped(std::string_view text, float width, float height, int fontSize) {
    TextDrawCmd cmd;
    cmd.text = text;
    cmd.rect = {0, 0, width, height};
    cmd.style.fontSize = fontSize;
    cmd.wordWrap = true;
    cmd.shrinkToFit = true;
    return cmd;
}

std::string Joined(const std::vector<std::string>& lines, std::string_view between) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) s += (i ? std::string(between) : "") + lines[i];
    return s;
}

bool StartsWithAny(std::string_view line, const std::vector<std::string_view>& marks) {
    for (std::string_view m : marks)
        if (line.substr(0, m.size()) == m) return true;
    return false;
}

TEST(LineBreaks, KoreanBreaksOnlyAtSpacesAtEveryWidth) {
    SdlText text;
    text.SetLanguage("KO");
    const std::string sentence = "숫자를 차례대로 눌러요. 함께 소리 내어 숫자를 말해 보세요.";
    int multiLine = 0;
    for (float width = 60; width <= 420; width += 15) {
        SCOPED_TRACE(width);
        const SdlText::Fitted f = text.Fit(Wrapped(sentence, width, 400, 24));
        ASSERT_TRUE(f.drawn);
        EXPECT_TRUE(f.fits);
        // Put back together with a space at every break, the lines are the sentence: no line
        // ends inside a word.
        EXPECT_EQ(Joined(f.lineTexts, " "), sentence);
        multiLine += f.lines > 1;
    }
    EXPECT_GT(multiLine, 5);
}

TEST(LineBreaks, AKoreanWordTooWideForTheLineShrinksTheTextInstead) {
    SdlText text;
    text.SetLanguage("KO");
    const std::string word = "차례대로";
    TextStyleSpec style;
    style.fontSize = 40;
    const float wide = text.Measure(style, word, 0).x;
    const SdlText::Fitted f = text.Fit(Wrapped(word + " 눌러요", wide * 0.7f, 400, 40));
    EXPECT_TRUE(f.fits);
    EXPECT_LT(f.fontSize, 40);
    EXPECT_EQ(Joined(f.lineTexts, " "), word + " 눌러요");
    // The same text in another language is cut between letters to keep its size.
    text.SetLanguage("EN");
    const SdlText::Fitted cut = text.Fit(Wrapped(word + " 눌러요", wide * 0.7f, 400, 40));
    EXPECT_EQ(cut.fontSize, 40);
}

TEST(LineBreaks, JapaneseKeepsClosingMarksAndSmallKanaOffTheStartOfALine) {
    SdlText text;
    text.SetLanguage("JA");
    const std::vector<std::string_view> noStart = {"。", "、", "ゃ", "ゅ", "ょ", "っ", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "ャ", "ュ", "ョ", "ッ", "ー", "！", "？"};
    const std::string texts[] = {"注意力と、すばやく見る力を育てるゲームです。数字をひとつずつ順番にさがします。",
                                 "左の小さな絵が、次にさがす数字を教えてくれます。いっしょに声に出して数えましょう。",
                                 "保護者の方へ：お子さまの成長のページです。"};
    for (const std::string& t : texts) {
        for (float width = 90; width <= 500; width += 7) {
            SCOPED_TRACE(t.substr(0, 12) + " at " + std::to_string(width));
            const SdlText::Fitted f = text.Fit(Wrapped(t, width, 600, 20));
            ASSERT_TRUE(f.drawn);
            EXPECT_EQ(Joined(f.lineTexts, ""), t);
            for (size_t i = 1; i < f.lineTexts.size(); ++i) EXPECT_FALSE(StartsWithAny(f.lineTexts[i], noStart)) << f.lineTexts[i];
            // Never a single character and its full stop alone on the last line ("す。").
            if (f.lineTexts.size() > 1) {
                const std::string& last = f.lineTexts.back();
                EXPECT_FALSE(last.size() <= 6 && last.size() > 3 && last.substr(last.size() - 3) == "。") << last;
            }
        }
    }
}

}  // namespace
