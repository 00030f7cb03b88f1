/*
 * Converts between mono float samples and an Ogg Vorbis stream held in memory. Encoding pushes the
 * samples through the Vorbis analysis in chunks, turns the resulting blocks into packets, and lets
 * the Ogg stream gather the packets into pages that are appended to a string. Decoding runs
 * vorbisfile over such a string through a small set of callbacks that imitate a file, then rounds
 * the floats to 16 bits. Both directions keep their library state in locals and release it before
 * returning.
 */
#include "ogg.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brainsprouts::synth {

namespace {
// Vorbis quality 0.4 (about 60 kbit/s for mono at 22 kHz): nothing a child's speaker can tell
// from the original.
constexpr float kQuality = 0.4f;
constexpr int kSerialNumber = 0x62730001;

// The page only points into buffers of the Ogg stream, which later calls on that stream may reuse,
// so the bytes are copied at once.
void append_page(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}
}  // namespace

// Returns an empty string when the encoder rejects the sample rate or quality. Empty input still
// gives a valid stream of headers and an end mark.
std::string encode_ogg(const std::vector<float>& samples, int sample_rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sample_rate, kQuality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerialNumber);

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Vorbis wants the audio to begin on a fresh page. Flushing forces the three header packets
    // out now, where pageout would wait for a fuller page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);

    constexpr std::size_t kChunk = 4096;
    bool ended = false;
    for (std::size_t at = 0; !ended;) {
        // 10000 samples go in as 4096, 4096 and 1808; the fourth pass finds n = 0 and announces
        // the end, which lets the encoder release its last blocks.
        const std::size_t n = std::min(kChunk, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // Each write can complete several blocks or none, so blocks, packets and pages are each
        // drained until nothing is left.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append_page(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Ends the loop even if the last page is still being gathered; the flush below then writes
        // it.
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);

    // Teardown runs in reverse order of setup, because the block refers to the dsp state and the
    // dsp state to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

namespace {
// A read position over bytes owned by the caller; at stays within 0 to the size of the string.
struct Reader {
    const std::string* bytes;
    std::size_t at = 0;
};
// Follows fread: short reads at the end are normal, the result counts items rather than bytes, and
// 0 means the end.
std::size_t read_cb(void* ptr, std::size_t size, std::size_t count, void* source) {
    auto* r = static_cast<Reader*>(source);
    const std::size_t n = std::min(size * count, r->bytes->size() - r->at);
    std::memcpy(ptr, r->bytes->data() + r->at, n);
    r->at += n;
    return size ? n / size : 0;
}
// Seeking to exactly the size is allowed, as vorbisfile does that to learn the length of the
// stream. A refused seek leaves the position unchanged.
int seek_cb(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<Reader*>(source);
    const auto size = static_cast<ogg_int64_t>(r->bytes->size());
    ogg_int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at) + offset : size + offset;
    if (to < 0 || to > size) return -1;
    r->at = static_cast<std::size_t>(to);
    return 0;
}
long tell_cb(void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }
}  // namespace

bool decode_ogg(const std::string& bytes, WavData& out) {
    Reader reader{&bytes};
    OggVorbis_File file;
    // No close callback, since the bytes belong to the caller.
    const ov_callbacks callbacks{read_cb, seek_cb, nullptr, tell_cb};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels != 1) {
        ov_clear(&file);
        return false;
    }
    out.sample_rate = static_cast<int>(info->rate);
    out.samples.clear();
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        // A negative count is a gap or damage in the stream. The whole decode fails, though out
        // may already hold the samples before it.
        if (n < 0) {
            ov_clear(&file);
            return false;
        }
        if (n == 0) break;
        for (long i = 0; i < n; ++i) {
            // The scale is symmetric: 1.0 becomes 32767, -1.0 becomes -32767 and 0.5 becomes
            // 16384. Clamping comes first because lossy decoding can overshoot the range, which
            // would wrap in 16 bits.
            const long v = std::lround(std::clamp(pcm[0][i], -1.0f, 1.0f) * 32767.0f);
            out.samples.push_back(static_cast<std::int16_t>(v));
        }
    }
    ov_clear(&file);
    return !out.samples.empty();
}

}  // namespace brainsprouts::synth
