// Turns a parsed recipe into finished samples: the instrument voices, the room and echo, the
// loudness that every sound shares, the peak limit and the fades. Also the measures that the
// tool reports and the tests check, so both judge a sound by the same yardstick.
#pragma once

#include "recipe.h"

#include <vector>

namespace brainsprouts::synth {

// Loudness every effect is brought to (gated RMS, dBFS); a recipe's `level` is relative to it.
inline constexpr double kTargetLoudnessDb = -20.0;
// No sample ever goes above this (dBFS).
inline constexpr double kPeakLimitDb = -1.0;

struct Sound {
    int sample_rate = 44100;
    bool loop = false;
    std::vector<float> samples;  // -1..1
};

// Deterministic: the same recipe gives the same samples on every run.
Sound render(const Recipe& recipe);

struct Measure {
    double seconds = 0.0;
    double peak_db = -200.0;
    double loudness_db = -200.0;  // RMS over the 10 ms blocks within 20 dB of the loudest block
    double brightness_hz = 0.0;   // spectral centroid of the whole sound
};

Measure measure(const std::vector<float>& samples, int sample_rate);

}  // namespace brainsprouts::synth
