/*
 * Checks the MathUtils helpers in two ways. Functions with a fixed answer run through tables of
 * inputs and results, while random ones are drawn thousands of times and their counts compared
 * with the expected shares by a chi-square test. The fixture seeds the generator before each test
 * and captures the log, so that draws repeat from run to run and logged errors can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "util/math_utils.h"

namespace {

// Pearson's statistic of observed counts against expected probabilities.
double ChiSquare(const std::vector<int>& observed, const std::vector<double>& probabilities) {
    // Both lists must have the same length and no probability may be zero, because the expected
    // count is a divisor. Counts of 60 and 40 against even odds expect 50 each and give 100/50 +
    // 100/50 = 4.
    const double total = std::accumulate(observed.begin(), observed.end(), 0.0);
    double chi = 0;
    for (size_t i = 0; i < observed.size(); ++i) {
        const double expected = total * probabilities[i];
        chi += (observed[i] - expected) * (observed[i] - expected) / expected;
    }
    return chi;
}

// The statistic a fair sample stays below 999 times in 1000 (Wilson-Hilferty).
double ChiSquareLimit(int degreesOfFreedom) {
    // Held as a double so that 2 / (9 * k) isn't an integer division, which would give 0. Three
    // degrees of freedom give a limit of roughly 16.5.
    const double k = degreesOfFreedom;
    const double z = 3.09;
    return k * std::pow(1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k)), 3);
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own log
// capture and the same seed.
class MathUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { bs::Random::Seed(20240611); }
    bs::LogCapture log;
};

TEST_F(MathUtilsTest, NormalizeLeavesSumsOfZeroAndOneAndDividesTheRest) {
    struct Case {
        std::vector<float> in, out;
    };
    // The sum decides: 1, 1, 2 is divided by 4, and 3, -1 by 2, which leaves the negative entry
    // negative. The empty list and the two zeros must come back unchanged rather than divide by
    // zero.
    const Case cases[] = {
        {{1, 1, 2}, {0.25f, 0.25f, 0.5f}},
        {{0, 0}, {0, 0}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}},
        {{}, {}},
        {{4}, {1}},
        {{0.2f, 0.2f}, {0.5f, 0.5f}},
        {{3, -1}, {1.5f, -0.5f}},
    };
    for (const auto& c : cases) {
        // The function changes its argument in place, so it works on a copy of the const case.
        std::vector<float> p = c.in;
        MathUtils::NormalizeProbabilities(p);
        ASSERT_EQ(p.size(), c.out.size());
        for (size_t i = 0; i < p.size(); ++i) EXPECT_FLOAT_EQ(p[i], c.out[i]) << "case of size " << c.in.size() << ", element " << i;
    }
}

TEST_F(MathUtilsTest, DistributionDrawsFollowTheWeights) {
    const std::vector<float> density = {0.1f, 0.2f, 0.3f, 0.4f};
    std::vector<int> counts(4);
    for (int i = 0; i < 40000; ++i) {
        const int k = MathUtils::GetRandomIntFromDistribution(density);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 4);
        ++counts[static_cast<size_t>(k)];
    }
    // The 40000 draws should split into about 4000, 8000, 12000 and 16000. Four counts with a
    // fixed total leave three degrees of freedom.
    EXPECT_LT(ChiSquare(counts, {0.1, 0.2, 0.3, 0.4}), ChiSquareLimit(3));
}

// The weights add up to 0.375, so the remaining 0.625 of the draws, about 25000, must return -1.
// The weights are not scaled up to one first.
TEST_F(MathUtilsTest, DistributionShortOfOneFallsPastTheEndTheRestOfTheTime) {
    const std::vector<float> density = {0.25f, 0.125f};
    std::vector<int> counts(3);  // 0, 1, and -1 in the last slot
    for (int i = 0; i < 40000; ++i) {
        const int k = MathUtils::GetRandomIntFromDistribution(density);
        ++counts[k < 0 ? 2 : static_cast<size_t>(k)];
    }
    EXPECT_LT(ChiSquare(counts, {0.25, 0.125, 0.625}), ChiSquareLimit(2));
}

TEST_F(MathUtilsTest, DistributionEdgeCases) {
    // Repeated because one draw could be right by luck: a zero weight must never be chosen, an
    // empty list gives -1, and a weight above one is accepted as certain.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(MathUtils::GetRandomIntFromDistribution({0, 1}), 1);
        ASSERT_EQ(MathUtils::GetRandomIntFromDistribution({}), -1);
        ASSERT_EQ(MathUtils::GetRandomIntFromDistribution({0, 0, 2}), 2);
    }
}

TEST_F(MathUtilsTest, ByteArraysAreUniformBelowTheMaximum) {
    // The maximum is exclusive: 7 allows 0 to 6, each expected 5000 times.
    const auto bytes = MathUtils::GetRandomByteArray(35000, 7);
    ASSERT_EQ(bytes.size(), 35000u);
    std::vector<int> counts(7);
    for (uint8_t b : bytes) {
        ASSERT_LT(b, 7);
        ++counts[b];
    }
    EXPECT_LT(ChiSquare(counts, std::vector<double>(7, 1.0 / 7)), ChiSquareLimit(6));

    const auto wide = MathUtils::GetRandomByteArray(20000, 255);
    // Among 20000 draws from 255 values, the chance that 254 never turns up is negligible, so this
    // shows that the top value is reachable.
    EXPECT_EQ(*std::max_element(wide.begin(), wide.end()), 254);
    // A maximum of 0 leaves no value below it, yet the array still has the requested length and
    // holds zeros.
    const auto zeros = MathUtils::GetRandomByteArray(50, 0);
    EXPECT_EQ(std::count(zeros.begin(), zeros.end(), 0), 50);
    EXPECT_TRUE(MathUtils::GetRandomByteArray(0, 9).empty());
}

// Bit by bit, as the rotation is defined: bit k goes to bit (k + shift) mod 6.
uint8_t RotateByBits(uint8_t v, int shift) {
    // A slow reference for the function under test. Bits 6 and 7 of the input are dropped, and bit
    // 5 shifted by 1 lands on 6 mod 6 = 0. The shift must not be negative here, since the
    // remainder could then be negative too.
    uint8_t out = 0;
    for (int k = 0; k < 6; ++k)
        if (v & (1 << k)) out |= static_cast<uint8_t>(1 << ((k + shift) % 6));
    return out;
}

TEST_F(MathUtilsTest, RotationMovesEachOfTheSixBits) {
    struct Case {
        uint8_t in;
        int shift;
        uint8_t out;
    };
    // A shift of 6 is a full turn, and 9 acts like 3. The case with bits 6 and 7 set shows that
    // they are cleared even when the shift is 0.
    const Case cases[] = {
        {0b000001, 1, 0b000010}, {0b100000, 1, 0b000001}, {0b110000, 2, 0b000011},
        {0b101101, 6, 0b101101}, {0b011010, 0, 0b011010}, {0b11000001, 0, 0b000001},
        {0b000111, 9, 0b111000}, {0b111111, 5, 0b111111},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MathUtils::RotateBitset6Left(c.in, c.shift), c.out) << int(c.in) << " by " << c.shift;
    // Goes through every byte value with shifts up to 13, past two full turns, against the
    // reference.
    for (int v = 0; v < 256; ++v)
        for (int s = 0; s <= 13; ++s)
            ASSERT_EQ(MathUtils::RotateBitset6Left(static_cast<uint8_t>(v), s), RotateByBits(static_cast<uint8_t>(v), s))
                << v << " by " << s;
    // Shifts of zero and more must log nothing, in contrast to the negative one in the next test.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MathUtilsTest, NegativeRotationIsLoggedAndTurnsRight) {
    // Bit 0 turned right by one wraps round to bit 5; the error is logged, but a usable result
    // still comes back.
    EXPECT_EQ(MathUtils::RotateBitset6Left(0b000001, -1), 0b100000);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "shift must be >= 0! current value: -1");
}

TEST_F(MathUtilsTest, HorizontalDistanceIgnoresHeight) {
    // The differences are 3 in x and 4 in z, so the squared distance is 9 + 16 = 25; the 35 in y
    // adds nothing.
    EXPECT_FLOAT_EQ(MathUtils::DistanceSqIgnoreY({1, 5, 2}, {4, -30, 6}), 25);
    EXPECT_FLOAT_EQ(MathUtils::DistanceSqIgnoreY({1, 5, 2}, {1, -5, 2}), 0);
}

TEST_F(MathUtilsTest, FullSubsetsAreUniformPermutations) {
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 24000; ++i) {
        const auto s = MathUtils::GetRandomSubsetFromNOfSize(5, 5);
        std::vector<int> sorted = s;
        std::sort(sorted.begin(), sorted.end());
        // Sorting a copy shows that nothing is missing or repeated, while the unsorted result
        // stays the key that tells orders apart.
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
        ++seen[s];
    }
    // Five values have 5! = 120 orders, each expected 200 times. All of them must have appeared,
    // because ChiSquare pairs the counts with 120 probabilities.
    ASSERT_EQ(seen.size(), 120u);
    std::vector<int> counts;
    for (const auto& [perm, n] : seen) counts.push_back(n);
    EXPECT_LT(ChiSquare(counts, std::vector<double>(120, 1.0 / 120)), ChiSquareLimit(119));
}

TEST_F(MathUtilsTest, PartialSubsetsAreDistinctAndEveryValueIsEquallyLikely) {
    std::vector<int> firstCounts(10), allCounts(10);
    for (int i = 0; i < 20000; ++i) {
        const auto s = MathUtils::GetRandomSubsetFromNOfSize(10, 3);
        ASSERT_EQ(s.size(), 3u);
        ASSERT_EQ(std::set<int>(s.begin(), s.end()).size(), 3u);
        // The first place is counted separately because its bias would be hidden in the totals: a
        // subset returned in sorted order would have fair totals but favour low values here.
        ++firstCounts[static_cast<size_t>(s[0])];
        for (int v : s) ++allCounts[static_cast<size_t>(v)];
    }
    EXPECT_LT(ChiSquare(firstCounts, std::vector<double>(10, 0.1)), ChiSquareLimit(9));
    // 60000 picks give about 6000 per value. Values within one subset can't repeat, so these
    // counts vary less than independent draws would, and the limit is generous.
    EXPECT_LT(ChiSquare(allCounts, std::vector<double>(10, 0.1)), ChiSquareLimit(9));
}

TEST_F(MathUtilsTest, TheFilterIsAskedOnlyAboutValuesNotYetTaken) {
    std::vector<int> counts(6);
    for (int i = 0; i < 3000; ++i) {
        std::vector<int> taken;
        bool askedAboutTaken = false;
        // The filter records each value it accepts, treating it as taken from then on. It sets a
        // flag instead of asserting because ASSERT macros return nothing and so can't be used in a
        // lambda that returns bool.
        const auto s = MathUtils::GetRandomSubsetFromNOfSize(6, 3, [&](int v) {
            if (std::find(taken.begin(), taken.end(), v) != taken.end()) askedAboutTaken = true;
            const bool even = v % 2 == 0;
            if (even) taken.push_back(v);
            return even;
        });
        ASSERT_FALSE(askedAboutTaken);
        std::vector<int> sorted = s;
        std::sort(sorted.begin(), sorted.end());
        // Three even values exist below 6 and three are asked for, so the set is fixed and only
        // the order is random.
        ASSERT_EQ(sorted, (std::vector<int>{0, 2, 4}));
        ++counts[static_cast<size_t>(s[0])];
    }
    // The odd counts are left out: their probability is zero and would be a divisor. Each even
    // value should come first about 1000 times.
    EXPECT_LT(ChiSquare({counts[0], counts[2], counts[4]}, {1.0 / 3, 1.0 / 3, 1.0 / 3}), ChiSquareLimit(2));
}

TEST_F(MathUtilsTest, AskingForMoreThanThereIsLogsAndReturnsWhatThereIs) {
    auto s = MathUtils::GetRandomSubsetFromNOfSize(3, 5);
    // The values come back in random order, so they are sorted before the comparison.
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, (std::vector<int>{0, 1, 2}));
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_EQ(log.Errors()[0], "subsetSize: 5 cannot be greater than n: 3");

    // Clearing the log makes the count below cover the filtered call alone. Of 0 to 4 only 1 and 3
    // pass the filter, one short of the three asked for.
    log.Clear();
    auto odd = MathUtils::GetRandomSubsetFromNOfSize(5, 3, [](int v) { return v % 2 == 1; });
    std::sort(odd.begin(), odd.end());
    EXPECT_EQ(odd, (std::vector<int>{1, 3}));
    EXPECT_EQ(log.Errors().size(), 1u);

    log.Clear();
    // Nothing to choose from, a filter that refuses everything and a size of zero all give an
    // empty list.
    EXPECT_TRUE(MathUtils::GetRandomSubsetFromNOfSize(0, 2).empty());
    EXPECT_TRUE(MathUtils::GetRandomSubsetFromNOfSize(4, 2, [](int) { return false; }).empty());
    EXPECT_TRUE(MathUtils::GetRandomSubsetFromNOfSize(4, 0).empty());
}

TEST_F(MathUtilsTest, ArrayHelpers) {
    std::array<int, 4> a{};
    // The same helper has to fill a fixed array and a vector, in both cases keeping the existing
    // size.
    MathUtils::PopulateArray(a, 7);
    EXPECT_EQ(a, (std::array<int, 4>{7, 7, 7, 7}));
    std::vector<std::string> words(3);
    MathUtils::PopulateArray(words, std::string("hi"));
    EXPECT_EQ(words, (std::vector<std::string>{"hi", "hi", "hi"}));

    const std::vector<int> v = {4, 8, 15, 16};
    struct Case {
        int value, begin, end;
        bool found;
    };
    // The range counts positions, includes begin and excludes end: 15 sits at index 2, so [0, 4)
    // finds it and [0, 2) doesn't. Equal bounds are an empty range, even at the index that holds
    // the value.
    const Case cases[] = {
        {15, 0, 4, true}, {15, 0, 2, false}, {4, 0, 1, true}, {4, 1, 4, false},
        {16, 3, 4, true}, {8, 2, 2, false}, {23, 0, 4, false}, {4, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MathUtils::ArrayContainsValueInRange(v, c.value, c.begin, c.end), c.found)
            << c.value << " in [" << c.begin << ", " << c.end << ")";
    EXPECT_TRUE(MathUtils::ArrayContainsValueInRange(words, std::string("hi"), 2, 3));
}

TEST_F(MathUtilsTest, RectanglesThatTouchIntersect) {
    struct Case {
        bs::Rect a, b;
        bool hit;
    };
    // Rectangles are given as x, y, width and height, and edges count as part of them: the first
    // pair meets at x = 1, while a gap of 0.01 is already a miss. In the last pair the spans -2 to
    // -1 and -1.5 to 1.5 overlap partly on both axes.
    const Case cases[] = {
        {{0, 0, 1, 1}, {1, 0, 1, 1}, true},        // shared edge
        {{0, 0, 1, 1}, {1.01f, 0, 1, 1}, false},
        {{0, 0, 1, 1}, {1, 1, 1, 1}, true},        // shared corner
        {{0, 0, 1, 1}, {0, 1.5f, 1, 1}, false},    // apart vertically only
        {{0, 0, 4, 4}, {1, 1, 1, 1}, true},        // inside
        {{-2, -2, 1, 1}, {-1.5f, -1.5f, 3, 3}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathUtils::AreRectsIntersecting(c.a, c.b), c.hit) << c.b.x << "," << c.b.y;
        // Swapping the arguments must not change the answer, which also tests containment from the
        // outer and the inner side.
        EXPECT_EQ(MathUtils::AreRectsIntersecting(c.b, c.a), c.hit) << "swapped " << c.b.x << "," << c.b.y;
    }
}

TEST_F(MathUtilsTest, ConstantsAgree) {
    EXPECT_NEAR(MathUtils::SQRT_3 * MathUtils::INV_SQRT_3, 1.0f, 1e-6f);
    EXPECT_NEAR(MathUtils::SQRT_3 * MathUtils::SQRT_3, 3.0f, 1e-6f);
    EXPECT_NEAR(MathUtils::TRIANGLE_HEIGHT_TO_SIDE, MathUtils::SQRT_3 / 2, 1e-7f);
    // Four different values reveal any swapped constructor arguments, and show that the last two
    // are the right and bottom edges, not a width and height.
    const RectInt r(1, 2, 3, 4);
    const std::array<int, 4> fields = {r.left, r.top, r.right, r.bottom};
    EXPECT_EQ(fields, (std::array<int, 4>{1, 2, 3, 4}));
}

}  // namespace
