// The shared random generator. Integer draws are uniform in [min, max), float draws in
// [min, max]. Seedable so that tests and scripted runs repeat exactly.
#pragma once

#include <cstdint>

namespace bs::Random {
void Seed(uint64_t seed);
// Uniform in [min, max); returns min when max <= min.
int Range(int min, int max);
// Uniform in [min, max].
float Range(float min, float max);
// Uniform in [0, 1].
float Value();
}  // namespace bs::Random
