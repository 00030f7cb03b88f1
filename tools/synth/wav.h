// The files the synthesiser writes: 16-bit PCM mono WAV, the one format every mixer reads.
// Reading is here too, so checks can look at exactly the bytes that ship.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brainsprouts::synth {

// Samples are -1..1; they are rounded to the nearest 16-bit step and held inside the range.
std::string encode_wav(const std::vector<float>& samples, int sample_rate);

struct WavData {
    int sample_rate = 0;
    std::vector<std::int16_t> samples;
};

// Reads a 16-bit PCM mono WAV as written by encode_wav; false when the bytes are anything else.
bool decode_wav(const std::string& bytes, WavData& out);

}  // namespace brainsprouts::synth
