#pragma once
// Test sounds: WAV files written by hand (PCM or 32-bit float) and Ogg Vorbis files encoded
// with libvorbisenc from a sine on the first channel and silence on the others.
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace testsound {

using Bytes = std::vector<unsigned char>;

namespace detail {
inline void put(Bytes& out, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void put(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}
}  // namespace detail

// A WAV file of interleaved samples: format 1 (integer PCM) or 3 (float, samples are the bit
// patterns of 32-bit floats). Each sample is written in bits / 8 little-endian bytes.
inline Bytes wav(int channels, int rate, int bits, const std::vector<uint32_t>& samples, int format = 1) {
    using detail::put;
    const uint32_t bytesPerSample = uint32_t(bits / 8);
    const uint32_t dataSize = uint32_t(samples.size()) * bytesPerSample;
    Bytes out;
    put(out, "RIFF");
    put(out, 4 + 8 + 16 + 8 + dataSize, 4);
    put(out, "WAVE");
    put(out, "fmt ");
    put(out, 16, 4);
    put(out, uint32_t(format), 2);
    put(out, uint32_t(channels), 2);
    put(out, uint32_t(rate), 4);
    put(out, uint32_t(rate) * uint32_t(channels) * bytesPerSample, 4);
    put(out, uint32_t(channels) * bytesPerSample, 2);
    put(out, uint32_t(bits), 2);
    put(out, "data");
    put(out, dataSize, 4);
    for (uint32_t s : samples) put(out, s, int(bytesPerSample));
    return out;
}

inline uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// frames sample frames at rate, the first channel a sine of the given frequency and
// amplitude, the others silent; the audio pages hold 1024 frames each, or about.
inline Bytes ogg(int channels, int rate, int frames, double frequency = 440, double amplitude = 0.5) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);

    Bytes out;
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) append(page);

    const int chunk = 1024;
    for (int done = 0; done <= frames;) {
        const int n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) {
                const double t = double(done + i) / rate;
                buffer[0][i] = float(amplitude * std::sin(2 * std::numbers::pi * frequency * t));
                for (int c = 1; c < channels; ++c) buffer[c][i] = 0;
            }
        }
        vorbis_analysis_wrote(&vd, n);  // 0 marks the end
        done += n;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
            }
        }
        while (ogg_stream_flush(&os, &page) != 0) append(page);  // a page or more per chunk
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &page) != 0) append(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Where each Ogg page begins, in file order.
inline std::vector<size_t> oggPageStarts(const Bytes& file) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 4 <= file.size(); ++i) {
        if (std::memcmp(file.data() + i, "OggS", 4) == 0) starts.push_back(i);
    }
    return starts;
}

}  // namespace testsound
