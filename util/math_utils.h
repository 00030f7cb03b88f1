// Small numeric helpers over the engine's shared random generator: weighted choices, random
// byte arrays and subsets, rotation of a six-bit neighbour set (hex tiles), a horizontal
// distance and a rectangle overlap test. No state of their own.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/function.h"
#include "engine/core/math.h"

// A filter for GetRandomSubsetFromNOfSize: whether `val` may be picked.
using IsValueAllowed = std::function<bool(int val)>;

struct RectInt {
    int left = 0, top = 0, right = 0, bottom = 0;
    RectInt() = default;
    RectInt(int left_, int top_, int right_, int bottom_) : left(left_), top(top_), right(right_), bottom(bottom_) {}
};

class MathUtils {
public:
    static constexpr float SQRT_3 = 1.7320508f;
    static constexpr float INV_SQRT_3 = 0.57735026f;
    static constexpr float TRIANGLE_HEIGHT_TO_SIDE = 0.8660254f;

    // Divides every element by the sum, unless the sum is exactly 0 or exactly 1.
    static void NormalizeProbabilities(std::vector<float>& probabilities);
    // An index drawn with the weights of `density`; -1 when the draw falls past the last weight
    // (a density summing to less than 1, or a draw of exactly 1).
    static int GetRandomIntFromDistribution(const std::vector<float>& density);
    // `size` values in [0, maxValue); all 0 when maxValue is 0.
    static std::vector<uint8_t> GetRandomByteArray(int size, uint8_t maxValue);
    // Rotates the six low bits left: bit k goes to bit (k + shift) mod 6. A negative shift is
    // logged and then taken as a rotation to the right.
    static uint8_t RotateBitset6Left(uint8_t bitset6, int shift);
    static float DistanceSqIgnoreY(bs::Vec3 point1, bs::Vec3 point2);
    // `subsetSize` distinct values of [0, n) in the order drawn, each passing the filter when
    // one is given. When fewer values are allowed than asked for, logs an error and returns all
    // the allowed ones (in the order drawn): the draw never loops without end.
    static std::vector<int> GetRandomSubsetFromNOfSize(int n, int subsetSize, const IsValueAllowed& isValueAllowed = {});

    template <class Array, class T>
    static void PopulateArray(Array& array, const T& someValue) {
        for (auto& e : array) e = someValue;
    }
    // Whether some index in [beginIndex, endIndex) holds `someValue`.
    template <class Array, class T>
    static bool ArrayContainsValueInRange(const Array& array, const T& someValue, int beginIndex, int endIndex) {
        assert(beginIndex >= 0 && endIndex <= static_cast<int>(std::size(array)));
        if (beginIndex < 0) beginIndex = 0;
        if (endIndex > static_cast<int>(std::size(array))) endIndex = static_cast<int>(std::size(array));
        for (int i = beginIndex; i < endIndex; ++i)
            if (array[static_cast<size_t>(i)] == someValue) return true;
        return false;
    }
    // Rectangles (x, y, width, height) that share only an edge or a corner intersect.
    static bool AreRectsIntersecting(const bs::Rect& r1, const bs::Rect& r2);
};
