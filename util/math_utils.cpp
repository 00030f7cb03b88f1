/*
 * Small stateless helpers for probabilities, random draws, bit rotation and plane geometry. The
 * random ones draw from the engine's shared generator, so the number and order of their draws
 * affect what later callers get.
 */
#include "util/math_utils.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"

void MathUtils::NormalizeProbabilities(std::vector<float>& probabilities) {
    float sum = 0;
    for (float p : probabilities) sum += p;
    // A sum of zero would divide by zero, so such a list stays as it is. Otherwise {1, 3} becomes
    // {0.25, 0.75}.
    if (sum == 0.0f || sum == 1.0f) return;
    for (float& p : probabilities) p /= sum;
}

// Walks the list, taking each share off the draw: with {0.2, 0.5, 0.3} and a draw of 0.6, 0.4 is
// left after the first and falls inside the second, giving 1. The result is -1 when the shares sum
// to no more than the draw, as with an empty list.
int MathUtils::GetRandomIntFromDistribution(const std::vector<float>& density) {
    float r = bs::Random::Value();
    for (size_t i = 0; i < density.size(); ++i) {
        if (r < density[i]) return static_cast<int>(i);
        r -= density[i];
    }
    return -1;
}

std::vector<uint8_t> MathUtils::GetRandomByteArray(int size, uint8_t maxValue) {
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(size, 0)));
    for (auto& b : bytes) b = static_cast<uint8_t>(bs::Random::Range(0, static_cast<int>(maxValue)));
    return bytes;
}

uint8_t MathUtils::RotateBitset6Left(uint8_t bitset6, int shift) {
    if (shift < 0) bs::Log::Error("shift must be >= 0! current value: " + std::to_string(shift));
    // Brings any shift into 0..5: 7 becomes 1, and -1 becomes 5, a turn to the right by one.
    shift = ((shift % 6) + 6) % 6;
    const unsigned bits = bitset6 & 0x3Fu;
    // Bits pushed past the sixth come back at the bottom: 100001 turned by 1 gives 000011.
    return static_cast<uint8_t>(((bits << shift) | (bits >> (6 - shift))) & 0x3Fu);
}

float MathUtils::DistanceSqIgnoreY(bs::Vec3 point1, bs::Vec3 point2) {
    const float dx = point1.x - point2.x;
    const float dz = point1.z - point2.z;
    return dx * dx + dz * dz;
}

// Returns distinct values from 0 to n - 1 in the order drawn. The result can be shorter than asked
// for, so callers must go by its size.
std::vector<int> MathUtils::GetRandomSubsetFromNOfSize(int n, int subsetSize, const IsValueAllowed& isValueAllowed) {
    if (subsetSize <= 0) return {};
    if (n < subsetSize)
        bs::Log::Error("subsetSize: " + std::to_string(subsetSize) + " cannot be greater than n: " + std::to_string(n));
    std::vector<int> subset(static_cast<size_t>(subsetSize));
    PopulateArray(subset, -1);
    // Values known to be out of reach (taken, or refused by the filter). Once all n are, no
    // draw can succeed, and the subset stops short instead of drawing for ever. The draws
    // themselves are those of plain rejection sampling.
    std::vector<char> unavailable(static_cast<size_t>(std::max(n, 0)), 0);
    int unavailableCount = 0;
    auto markUnavailable = [&](int v) {
        if (!unavailable[static_cast<size_t>(v)]) {
            unavailable[static_cast<size_t>(v)] = 1;
            ++unavailableCount;
        }
    };
    for (int p = 0; p < subsetSize; ++p) {
        int value = -1;
        while (unavailableCount < n) {
            const int candidate = bs::Random::Range(0, n);
            // A repeat needs no marking, as it was marked when it was accepted.
            if (ArrayContainsValueInRange(subset, candidate, 0, p)) continue;
            if (isValueAllowed && !isValueAllowed(candidate)) {
                // A refused value may be drawn and refused again, but it is counted once, so the
                // count reaches n exactly when all values are used up.
                markUnavailable(candidate);
                continue;
            }
            value = candidate;
            break;
        }
        if (value < 0) {
            // When n itself was too small, that was already logged at the top.
            if (n >= subsetSize)
                bs::Log::Error("subsetSize: " + std::to_string(subsetSize) +
                               " cannot be greater than the number of allowed values: " + std::to_string(p));
            // Drops the unfilled -1 slots: with n = 5, three wanted and two allowed, p is 2 here
            // and two values are returned.
            subset.resize(static_cast<size_t>(p));
            return subset;
        }
        subset[static_cast<size_t>(p)] = value;
        markUnavailable(value);
    }
    return subset;
}

// Edges count as part of a rectangle: spans 0..2 and 2..4 meet at 2 and intersect.
bool MathUtils::AreRectsIntersecting(const bs::Rect& r1, const bs::Rect& r2) {
    return std::max(r1.x, r2.x) <= std::min(r1.x + r1.width, r2.x + r2.width) &&
           std::max(r1.y, r2.y) <= std::min(r1.y + r1.height, r2.y + r2.height);
}
