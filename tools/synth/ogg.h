// Music ships as Ogg Vorbis (libvorbisenc): a tenth of the size of the WAV, and the game streams
// it. Reading is here too, so checks can look at exactly the bytes that ship.
#pragma once

#include <string>
#include <vector>

#include "wav.h"

namespace brainsprouts::synth {

// Samples are -1..1, mono. The same samples give the same bytes on every run (the stream's
// serial number is fixed).
std::string encode_ogg(const std::vector<float>& samples, int sample_rate);

// Decodes an Ogg Vorbis stream into 16-bit mono samples; false when it is anything else.
bool decode_ogg(const std::string& bytes, WavData& out);

}  // namespace brainsprouts::synth
