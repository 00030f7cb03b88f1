#include "engine/core/clip_length.h"

#include <cstdint>

namespace bs {

namespace {

uint64_t LittleEndian(const std::string& b, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

}  // namespace

float WavSeconds(const std::string& head, unsigned long long fileBytes) {
    if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0) return 0;
    // Chunks one after the other: "fmt " gives the byte rate, "data" the samples. A recorder
    // may put others (LIST, fact) between them.
    uint64_t byteRate = 0;
    for (size_t at = 12; at + 8 <= head.size();) {
        const uint64_t size = LittleEndian(head, at + 4, 4);
        if (head.compare(at, 4, "fmt ") == 0 && at + 16 <= head.size()) byteRate = LittleEndian(head, at + 8 + 8, 4);
        if (head.compare(at, 4, "data") == 0) {
            // A size past the end of the file (0xFFFFFFFF of a recording cut short) is what
            // the file holds.
            const uint64_t rest = fileBytes > at + 8 ? fileBytes - (at + 8) : 0;
            const uint64_t data = size < rest ? size : rest;
            return byteRate ? static_cast<float>(static_cast<double>(data) / static_cast<double>(byteRate)) : 0;
        }
        at += 8 + size + (size & 1);
    }
    return 0;
}

// The sample rate from the first page's identification header (Opus counts at 48 kHz, after a
// pre-skip), the sample count from the granule position of the last page.
float OggSeconds(const std::string& head, const std::string& tail) {
    if (head.rfind("OggS", 0) != 0) return 0;
    const size_t id = head.find("\x01vorbis");
    const size_t opus = head.find("OpusHead");
    if (id == std::string::npos && (opus == std::string::npos || opus + 12 > head.size())) return 0;
    if (id != std::string::npos && id + 16 > head.size()) return 0;
    const bool isOpus = id == std::string::npos;
    const uint64_t rate = isOpus ? 48000 : LittleEndian(head, id + 12, 4);
    const uint64_t preSkip = isOpus ? LittleEndian(head, opus + 10, 2) : 0;
    const size_t last = tail.rfind("OggS");
    if (rate == 0 || last == std::string::npos || last + 14 > tail.size()) return 0;
    const uint64_t granule = LittleEndian(tail, last + 6, 8);
    if (granule <= preSkip) return 0;
    return static_cast<float>(static_cast<double>(granule - preSkip) / static_cast<double>(rate));
}

}  // namespace bs
