/*
 * Takes the WAV bytes of a spoken text to a compact Ogg Opus clip in three steps that share one
 * Pcm: parse to floats, trim and level in place, then encode. Each step relies on the one before,
 * since trimming and encoding both use the sample rate that the parser read. Failure shows as
 * false from the parser and as an empty result from the other two.
 */
#include "clip.h"

#include "render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <opus/opusenc.h>

namespace brainsprouts::voices {

namespace {

// The top byte is widened to unsigned before its shift, because as an int a value of 0x80 or more
// would run into the sign bit.
uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8) |
           (static_cast<uint8_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}
uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

// 16 kbit/s: a single synthetic voice stays clear, and all languages fit in a few megabytes.
constexpr int kOpusBitrate = 16000;
// The default (10) doubles the build time for a difference no child hears in a voice.
constexpr int kOpusComplexity = 5;
// Silence is whatever stays 40 dB under full scale; 60 ms of it is kept at each end.
constexpr float kSilence = 0.01f;
constexpr double kKeepSeconds = 0.06;

}  // namespace

bool ParseEspeakWav(const std::string& b, Pcm& out) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    std::size_t at = 12;
    int channels = 0, bits = 0;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= b.size()) {
            channels = U16(b, body + 2);
            out.sample_rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
        } else if (id == "data") {
            if (channels != 1 || bits != 16 || out.sample_rate <= 0) return false;
            // The nearer end wins. With 1044 bytes and the body at 44, a size of 0x7fffffff gives
            // an end of 1044 and so 500 samples, while a true size stops before any chunk that
            // follows.
            const std::size_t end = std::min<std::size_t>(b.size(), body + static_cast<std::size_t>(size));
            out.samples.clear();
            // The test on i + 1 drops an odd last byte instead of reading past the end.
            for (std::size_t i = body; i + 1 < end; i += 2)
                out.samples.push_back(static_cast<int16_t>(U16(b, i)) / 32768.0f);
            return true;
        }
        at = body + size + (size & 1u);
    }
    return false;
}

// A clip with no sample above the silence threshold comes back empty, which the caller must check
// before encoding.
void Finish(Pcm& pcm) {
    auto& s = pcm.samples;
    const auto loud = [](float x) { return std::fabs(x) > kSilence; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) {
        s.clear();
        return;
    }
    // base() of the reverse iterator points one past the last loud sample, so first and last form
    // an ordinary half-open range.
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    const auto keep = static_cast<std::ptrdiff_t>(kKeepSeconds * pcm.sample_rate);
    // The margin shrinks to what is there, so a clip that starts or ends abruptly never moves an
    // iterator outside the vector.
    const auto from = std::max(s.begin(), first - std::min(keep, first - s.begin()));
    const auto to = last + std::min(keep, s.end() - last);
    // The range is copied into a new vector first, because both iterators point into s itself.
    s = std::vector<float>(from, to);

    // Loudness first, then a soft knee above -6 dB that bends the rare peaks under the limit.
    const double loudness = synth::measure(s, pcm.sample_rate).loudness_db;
    // Decibels become a linear factor: a clip measured at -26 dB needs +6 dB, a gain of about 2.
    const float gain = static_cast<float>(std::pow(10.0, (synth::kTargetLoudnessDb - loudness) / 20.0));
    // Half a decibel under the shared peak limit, about 0.84 of full scale, leaves some room for
    // overshoot from the lossy encoding.
    const float ceiling = static_cast<float>(std::pow(10.0, (synth::kPeakLimitDb - 0.5) / 20.0));
    const float knee = 0.5f;
    for (float& x : s) {
        const float y = x * gain;
        const float a = std::fabs(y);
        if (a <= knee) {
            x = y;
            continue;
        }
        // The curve leaves the knee with slope 1, so there is no audible corner, and tanh keeps it
        // from passing the ceiling: a level of 1.0 comes out near 0.81.
        const float bent = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
        x = std::copysign(bent, y);
    }
}

std::string EncodeOggOpus(const Pcm& pcm) {
    std::string out;
    OpusEncCallbacks callbacks{
        [](void* user, const unsigned char* data, opus_int32 len) {
            static_cast<std::string*>(user)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(len));
            return 0;
        },
        [](void*) { return 0; }};
    OggOpusComments* comments = ope_comments_create();
    int error = 0;
    OggOpusEnc* encoder =
        comments ? ope_encoder_create_callbacks(&callbacks, &out, comments, pcm.sample_rate, 1, 0, &error) : nullptr;
    bool ok = encoder != nullptr;
    if (ok) {
        // A fixed serial: the same samples give the same bytes on every build.
        ok = ope_encoder_ctl(encoder, OPE_SET_SERIALNO(0x42535056)) == OPE_OK &&
             ope_encoder_ctl(encoder, OPUS_SET_BITRATE(kOpusBitrate)) == OPE_OK &&
             ope_encoder_ctl(encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE)) == OPE_OK &&
             ope_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(kOpusComplexity)) == OPE_OK &&
             ope_encoder_write_float(encoder, pcm.samples.data(), static_cast<int>(pcm.samples.size())) == OPE_OK &&
             ope_encoder_drain(encoder) == OPE_OK;
        // Runs after a failed setting or write too, since the encoder exists either way.
        ope_encoder_destroy(encoder);
    }
    if (comments) ope_comments_destroy(comments);
    // Pages may have reached out before a later call failed; clearing them keeps half a clip from
    // being taken for a whole one.
    if (!ok) out.clear();
    return out;
}

}  // namespace brainsprouts::voices
