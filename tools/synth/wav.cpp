/*
 * Turns mono float samples into the bytes of a 16-bit PCM WAV, and such bytes back into integer
 * samples. Both directions work on a string in memory through matching little-endian helpers. The
 * encoder writes a fixed 44-byte header, while the decoder walks the chunks by their sizes and
 * needs the format before the data.
 */
#include "wav.h"

#include <cmath>
#include <cstring>

namespace brainsprouts::synth {
namespace {

void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
std::uint32_t get32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    // The cast to unsigned char matters: where char is signed, a byte of 0x80 or more would
    // otherwise spread ones over the higher bits.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}
std::uint16_t get16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

}  // namespace

std::string encode_wav(const std::vector<float>& samples, int sample_rate) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string s;
    s.reserve(44 + data_bytes);
    s += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 100 samples make 200 data bytes, a size of
    // 236 and a file of 244.
    put32(s, 36 + data_bytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, static_cast<std::uint32_t>(sample_rate));
    put32(s, static_cast<std::uint32_t>(sample_rate) * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, data_bytes);
    for (float x : samples) {
        long v = std::lround(static_cast<double>(x) * 32767.0);
        // Without the clamp a sample of 1.1 would become 36044 and wrap to a negative value in the
        // 16-bit cast.
        v = v > 32767 ? 32767 : (v < -32767 ? -32767 : v);
        put16(s, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return s;
}

bool decode_wav(const std::string& bytes, WavData& out) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
    bool have_format = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = get32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return false;
        if (id == "fmt ") {
            if (size < 16 || get16(bytes, body) != 1 || get16(bytes, body + 2) != 1 || get16(bytes, body + 14) != 16) return false;
            out.sample_rate = static_cast<int>(get32(bytes, body + 4));
            have_format = true;
        } else if (id == "data") {
            if (!have_format) return false;
            out.samples.resize(size / 2);
            for (std::size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<std::int16_t>(get16(bytes, body + 2 * i));
            return true;
        }
        // Chunks start on even offsets, so a body of 5 bytes is followed by one byte of padding.
        at = body + size + (size & 1);
    }
    return false;
}

}  // namespace brainsprouts::synth
