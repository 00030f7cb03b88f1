#include "engine/core/random.h"

#include "engine/core/run_context.h"

namespace bs::Random {

namespace {
// xoshiro256** : fast, good quality, and the same sequence on every platform.
struct Generator {
    uint64_t state[4];
    Generator();
};
uint64_t* State() { return RunLocal<Generator>(RunSlot::Random).state; }

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t Next() {
    uint64_t* state = State();
    const uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

void SeedState(uint64_t* state, uint64_t seed) {
    for (int i = 0; i < 4; ++i) state[i] = SplitMix(seed);
}
// A run that seeds nothing still draws the same sequence every time.
Generator::Generator() { SeedState(state, 0x5eed5eedull); }
}  // namespace

void Seed(uint64_t seed) { SeedState(State(), seed); }

int Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int: from -2000000000 to 2000000000 the span
    // is 4000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection sampling keeps the draw exactly uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next(); while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

// The top 24 bits fit a float exactly, so the largest draw gives exactly 1.
float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace bs::Random
