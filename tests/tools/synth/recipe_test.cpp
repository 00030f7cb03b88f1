/*
 * Feeds short recipe texts to parse_recipe and checks both things it hands back: the recipe it
 * fills and the list of errors. The parameterised test takes texts with one bad line and expects a
 * single error that names the file and line. The plain tests then check that parsing goes on past
 * a bad line, and that times, pitches and velocities come out as numbers.
 */
#include "recipe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bs = brainsprouts::synth;

namespace {

// One malformed text: the name becomes the test's suffix, line is the 1-based line to be blamed,
// and says is a fragment the message must contain.
struct BadLine {
    const char* name;
    const char* text;
    int line;
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name where it would
// otherwise dump the struct's bytes.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class RecipeParse : public testing::TestWithParam<BadLine> {};

TEST_P(RecipeParse, MalformedLineNamesFileAndLine) {
    const BadLine& c = GetParam();
    bs::Recipe recipe;
    std::vector<bs::ParseError> errors;
    EXPECT_FALSE(bs::parse_recipe(c.text, "fx/bad.recipe", recipe, errors));
    // A second error fails the case too, so a rejected line must not set off complaints about
    // later lines: the note on voice a after the unknown instrument stays silent. ASSERT also
    // guards the errors[0] reads below.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0].file, "fx/bad.recipe");
    EXPECT_EQ(errors[0].line, c.line);
    EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
    // A rfind limited to position 0 is a starts-with test, so the text must open with file, line
    // and colon.
    EXPECT_EQ(errors[0].text().rfind("fx/bad.recipe:" + std::to_string(c.line) + ": ", 0), 0u) << errors[0].text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecipeParse,
    testing::Values(BadLine{"BadPitch", "voice a marimba\nnote a 0 H5 1\n", 2, "not a pitch"},
                    BadLine{"UnknownInstrument", "voice a kazoo\nnote a 0 C5 1\n", 1, "unknown instrument"},
                    BadLine{"UnknownVoice", "voice a sine\nnote a 0 C5 1\nnote b 0 C5 1\n", 3, "unknown voice 'b'"},
                    BadLine{"MissingDuration", "voice a sine\n\n# a comment\nnote a 0 C5\n", 4, "expects"},
                    BadLine{"VelocityOutOfRange", "voice a sine\nnote a 0 C5 1 1.5\n", 2, "velocity 1.5 is outside"},
                    BadLine{"UnknownSetting", "voice a sine shine=2\nvoice b sine\nnote b 0 C5 1\n", 1, "unknown setting 'shine'"},
                    BadLine{"NotANumber", "tempo fast\nvoice a sine\nnote a 0 C5 1\n", 1, "'fast' is not a number"},
                    BadLine{"BadSeqVelocity", "voice a sine\nseq a 0 0.5 1 0.8 C5 - E5:2\n", 2, "velocity in 'E5:2'"},
                    BadLine{"UnknownStatement", "voice a sine\nnote a 0 C5 1\nwobble 3\n", 3, "unknown statement 'wobble'"},
                    BadLine{"LoopWithoutLength", "loop\nvoice a sine\nnote a 0 C5 1\n", 1, "'loop' needs a 'length'"}),
    [](const testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

TEST(RecipeParseAll, ReportsEveryBadLineAndKeepsTheGoodOnes) {
    bs::Recipe recipe;
    std::vector<bs::ParseError> errors;
    EXPECT_FALSE(bs::parse_recipe("voice a pluck\nnote a 0 C5 x\nnote a 1 D5 1\nnote a 2 Q5 1\n", "r.recipe", recipe, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_EQ(errors[1].line, 4);
    ASSERT_EQ(recipe.notes.size(), 1u);
    EXPECT_DOUBLE_EQ(recipe.notes[0].start, 1.0);
}

TEST(RecipeParseAll, ReadsTimesPitchesAndVelocities) {
    const char* text =
        "tempo 120\n"
        "meter 3\n"
        "voice mel marimba gain=-3 bright=0.4\n"
        "voice pad pad\n"
        "bar 3\n"
        "seq mel 1 0.5 0.4 0.7 A4 - Bb3:0.3 F#4  # sharp, then a comment\n"
        "chord pad 0.5 C5,100hz 2\n";
    bs::Recipe recipe;
    std::vector<bs::ParseError> errors;
    // The streamed message is evaluated only when the assertion fails, so an empty error list is
    // not indexed on success.
    ASSERT_TRUE(bs::parse_recipe(text, "dir/tune.recipe", recipe, errors)) << errors[0].text();
    EXPECT_EQ(recipe.name, "tune");
    // At 120 beats a minute a beat lasts half a second, so two beats take one second.
    EXPECT_DOUBLE_EQ(recipe.seconds(2.0), 1.0);
    ASSERT_EQ(recipe.notes.size(), 5u);
    struct Want { int voice; double start, hz, velocity; };
    // Bar 3 of a three-beat meter starts on beat 6; the rest still takes its step.
    const Want want[] = {{0, 7.0, 440.0, 0.7}, {0, 8.0, 233.082, 0.3}, {0, 8.5, 369.994, 0.7},
                         {1, 6.5, 523.251, 0.8}, {1, 6.5, 100.0, 0.8}};
    // Notes keep the order of the statements, not of their starts: the chord at 6 + 0.5 = 6.5
    // comes after the sequence. The sequence starts at 6 + 1 = 7 and steps by 0.5, so the rest
    // uses up 7.5 and Bb3 lands on 8. Its ':0.3' replaces the 0.7 for that note alone, and the
    // chord, which gives no velocity, gets 0.8.
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recipe.notes[i].voice, want[i].voice);
        EXPECT_DOUBLE_EQ(recipe.notes[i].start, want[i].start);
        EXPECT_NEAR(recipe.notes[i].frequency, want[i].hz, 0.01);
        EXPECT_DOUBLE_EQ(recipe.notes[i].velocity, want[i].velocity);
    }
    EXPECT_DOUBLE_EQ(recipe.voices[0].gain_db, -3.0);
}

}  // namespace
