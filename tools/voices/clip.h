// From espeak-ng's raw WAV to the clip that ships: silence trimmed, brought to the loudness the
// effects share, peaks held below the limit, and encoded as Ogg Opus.
#pragma once

#include <string>
#include <vector>

namespace brainsprouts::voices {

struct Pcm {
    int sample_rate = 0;
    std::vector<float> samples;  // mono, -1..1
};

// espeak-ng writes its header before it knows the length (sizes of 0x7fffffff), so the data
// chunk is taken to run to the end of the bytes.
bool ParseEspeakWav(const std::string& bytes, Pcm& out);

// Trims leading and trailing silence (keeping a short breath at both ends), sets the gated
// loudness to the effects' level and softly limits peaks.
void Finish(Pcm& pcm);

// Ogg Opus tuned for a voice (libopusenc, which also brings the rate to Opus's 48 kHz). Empty on
// failure.
std::string EncodeOggOpus(const Pcm& pcm);

}  // namespace brainsprouts::voices
