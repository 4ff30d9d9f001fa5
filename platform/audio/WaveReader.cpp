#include "kestrune/platform/audio/WaveReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrune/platform/audio/AudioBuffer.h"

namespace platform {

namespace {

using Bytes = std::span<const unsigned char>;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

constexpr uint16_t kPcm = 1, kMsAdpcm = 2, kFloat = 3, kALaw = 6, kMuLaw = 7, kImaAdpcm = 0x11,
                   kExtensible = 0xFFFE;

// The lengths a writer puts in when it cannot seek back to fill them in, writing to a pipe:
// sox writes 0x7FFFF000, others 0xFFFFFFFF. No complete file has a data chunk of 0xFFFFFFFF
// bytes (the RIFF length could not hold it), and one of 0x7FFFF000 is far above the decoded
// size we take, so a data chunk with one of these lengths that runs past the end of the bytes
// is a stream written to its end, not a cut file: its samples are the rest of the bytes. A cut
// file keeps its real lengths and is refused.
constexpr uint32_t kStreamLengths[] = {0xFFFFFFFFu, 0x7FFFF000u};

struct Reader {
    Bytes bytes;
    bool bigEndian = false;

    uint32_t u16(std::size_t at) const {
        return bigEndian ? uint32_t(bytes[at]) << 8 | bytes[at + 1]
                         : uint32_t(bytes[at + 1]) << 8 | bytes[at];
    }
    uint32_t u32(std::size_t at) const {
        return bigEndian ? u16(at) << 16 | u16(at + 2) : u16(at + 2) << 16 | u16(at);
    }
    int32_t s16(std::size_t at) const { return int16_t(uint16_t(u16(at))); }
};

struct Format {
    uint16_t tag = 0;
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t blockAlign = 0;
    uint32_t bitsPerSample = 0;
    uint32_t samplesPerBlock = 0;               // ADPCM
    std::vector<std::array<int32_t, 2>> coefs;  // MS ADPCM
};

Format readFormat(const Reader& r, std::size_t at, std::size_t length) {
    if (length < 16) fail("Damaged WAV format chunk");
    Format f;
    f.tag = uint16_t(r.u16(at));
    f.channels = r.u16(at + 2);
    f.sampleRate = r.u32(at + 4);
    f.blockAlign = r.u16(at + 12);
    f.bitsPerSample = r.u16(at + 14);
    const std::size_t extra = length >= 18 ? std::min<std::size_t>(r.u16(at + 16), length - 18) : 0;
    const std::size_t ext = at + 18;
    if (f.tag == kExtensible) {
        // The sub-format's first two bytes are the format tag it stands for.
        if (extra < 22) fail("Damaged WAV format chunk");
        f.tag = uint16_t(r.u16(ext + 6));
    }
    if (f.tag == kMsAdpcm || f.tag == kImaAdpcm) {
        if (extra >= 2) f.samplesPerBlock = r.u16(ext);
    }
    if (f.tag == kMsAdpcm) {
        static constexpr std::array<int32_t, 2> kStandard[] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                                               {240, 0}, {460, -208}, {392, -232}};
        const std::size_t count = extra >= 4 ? std::min<std::size_t>(r.u16(ext + 2), (extra - 4) / 4) : 0;
        for (std::size_t i = 0; i < count; ++i)
            f.coefs.push_back({r.s16(ext + 4 + 4 * i), r.s16(ext + 6 + 4 * i)});
        if (f.coefs.empty()) f.coefs.assign(std::begin(kStandard), std::end(kStandard));
    }
    if (f.channels < 1 || f.sampleRate < 1 || f.sampleRate > uint32_t(INT32_MAX) || f.blockAlign < 1)
        fail("Damaged WAV format chunk");
    return f;
}

void put16(std::vector<unsigned char>& out, int32_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(uint8_t(v >> s));
}

int32_t clamp16(int64_t v) { return int32_t(std::clamp<int64_t>(v, -32768, 32767)); }

// To the nearest of the 16-bit steps with full scale at 32767, as libsndfile converts.
int32_t floatTo16(double x) {
    if (std::isnan(x)) return 0;
    return clamp16(static_cast<int64_t>(std::nearbyint(std::clamp(x, -2.0, 2.0) * 32767.0)));
}

int32_t muLaw(uint8_t byte) {
    const uint32_t u = uint8_t(~byte);
    const int32_t t = int32_t((((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4));
    return (u & 0x80) ? 0x84 - t : t - 0x84;
}

int32_t aLaw(uint8_t byte) {
    const uint32_t a = byte ^ 0x55u;
    int32_t t = int32_t((a & 0x0F) << 4);
    const uint32_t segment = (a & 0x70) >> 4;
    if (segment == 0) {
        t += 8;
    } else {
        t = (t + 0x108) << (segment - 1);
    }
    return (a & 0x80) ? t : -t;
}

void decodePcm(const Reader& r, Bytes data, const Format& f, AudioBuffer& out) {
    const uint32_t width = f.blockAlign / f.channels;
    if (width < 1 || width > 4 || f.blockAlign != width * f.channels)
        fail("Damaged sound format: the samples do not fill whole frames");
    if (data.size() % f.blockAlign != 0) fail("Damaged sound format: the samples do not fill whole frames");
    out.bitsPerSample = width == 3 ? 32 : int32_t(width * 8);
    out.data.reserve(width == 3 ? data.size() / 3 * 4 : data.size());
    for (std::size_t at = 0; at < data.size(); at += width) {
        const unsigned char* p = data.data() + at;
        uint32_t v = 0;
        for (uint32_t k = 0; k < width; ++k) v |= uint32_t(p[r.bigEndian ? width - 1 - k : k]) << (8 * k);
        if (width == 1) {
            out.data.push_back(uint8_t(v));
        } else if (width == 2) {
            put16(out.data, int32_t(v));
        } else {
            put32(out.data, width == 3 ? v << 8 : v);
        }
    }
}

void decodeFloat(const Reader& r, Bytes data, const Format& f, AudioBuffer& out) {
    const uint32_t width = f.bitsPerSample == 64 ? 8 : 4;
    if (f.blockAlign != width * f.channels || data.size() % f.blockAlign != 0)
        fail("Damaged sound format: the samples do not fill whole frames");
    out.bitsPerSample = 16;
    out.data.reserve(data.size() / width * 2);
    for (std::size_t at = 0; at < data.size(); at += width) {
        uint64_t bits = 0;
        for (uint32_t k = 0; k < width; ++k)
            bits |= uint64_t(data[at + (r.bigEndian ? width - 1 - k : k)]) << (8 * k);
        double x;
        if (width == 8) {
            std::memcpy(&x, &bits, 8);
        } else {
            const uint32_t b32 = uint32_t(bits);
            float y;
            std::memcpy(&y, &b32, 4);
            x = y;
        }
        put16(out.data, floatTo16(x));
    }
}

void decodeLaw(Bytes data, const Format& f, bool isALaw, AudioBuffer& out) {
    if (f.blockAlign != f.channels || data.size() % f.blockAlign != 0)
        fail("Damaged sound format: the samples do not fill whole frames");
    out.bitsPerSample = 16;
    out.data.reserve(data.size() * 2);
    for (unsigned char b : data) put16(out.data, isALaw ? aLaw(b) : muLaw(b));
}

// Each block: per channel a 4-byte header (first sample, step index), then groups of 4 bytes
// (8 samples, low nibble first) for each channel in turn. A short last block decodes as far as
// its bytes go.
void decodeIma(Bytes data, const Format& f, AudioBuffer& out) {
    const Reader r{data};
    static constexpr int32_t kSteps[89] = {
        7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
        31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
        130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
        544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
        2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
        9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static constexpr int32_t kIndexSteps[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    const uint32_t ch = f.channels;
    if (f.blockAlign <= 4 * ch || (f.blockAlign - 4 * ch) % (4 * ch) != 0) fail("Damaged IMA ADPCM format");
    const std::size_t perBlock = std::size_t(f.blockAlign - 4 * ch) * 2 / ch + 1;
    out.bitsPerSample = 16;
    for (std::size_t block = 0; block < data.size(); block += f.blockAlign) {
        const std::size_t size = std::min<std::size_t>(f.blockAlign, data.size() - block);
        if (size < 4 * ch) fail("Truncated WAV data: an IMA ADPCM block is cut");
        const std::size_t groups = (size - 4 * ch) / (4 * ch);
        const std::size_t count = std::min(perBlock, 1 + groups * 8);
        std::vector<int32_t> samples(count * ch);
        for (uint32_t c = 0; c < ch; ++c) {
            const std::size_t head = block + 4 * c;
            int32_t predictor = r.s16(head);
            int32_t index = data[head + 2];
            if (index > 88) fail("Damaged IMA ADPCM block");
            samples[c] = predictor;
            for (std::size_t n = 1; n < count; ++n) {
                const std::size_t group = (n - 1) / 8, within = (n - 1) % 8;
                const uint8_t byte = data[block + 4 * ch + group * 4 * ch + 4 * c + within / 2];
                const int32_t nibble = (within % 2 == 0) ? (byte & 0x0F) : (byte >> 4);
                const int32_t step = kSteps[index];
                int32_t diff = step >> 3;
                if (nibble & 4) diff += step;
                if (nibble & 2) diff += step >> 1;
                if (nibble & 1) diff += step >> 2;
                predictor = clamp16(int64_t(predictor) + ((nibble & 8) ? -diff : diff));
                index = std::clamp(index + kIndexSteps[nibble], 0, 88);
                samples[n * ch + c] = predictor;
            }
        }
        for (int32_t s : samples) put16(out.data, s);
    }
}

// Each block: per channel the predictor number, then per channel the step, the second and the
// first sample (16 bits each); the two samples come out oldest first, then one nibble a sample
// (high nibble first), channels interleaved.
void decodeMsAdpcm(Bytes data, const Format& f, AudioBuffer& out) {
    const Reader r{data};
    static constexpr int32_t kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                                768, 614, 512, 409, 307, 230, 230, 230};
    const uint32_t ch = f.channels;
    if (ch > 2 || f.blockAlign < 7 * ch) fail("Damaged MS ADPCM format");
    const std::size_t perBlock = std::size_t(f.blockAlign - 7 * ch) * 2 / ch + 2;
    out.bitsPerSample = 16;
    for (std::size_t block = 0; block < data.size(); block += f.blockAlign) {
        const std::size_t size = std::min<std::size_t>(f.blockAlign, data.size() - block);
        if (size < 7 * ch) fail("Truncated WAV data: an MS ADPCM block is cut");
        const std::size_t count = std::min(perBlock, (size - 7 * ch) * 2 / ch + 2);
        int32_t coef1[2], coef2[2];
        int64_t delta[2], s1[2], s2[2];
        for (uint32_t c = 0; c < ch; ++c) {
            const uint32_t predictor = data[block + c];
            if (predictor >= f.coefs.size()) fail("Damaged MS ADPCM block");
            coef1[c] = f.coefs[predictor][0];
            coef2[c] = f.coefs[predictor][1];
            delta[c] = r.s16(block + ch + 2 * c);
            s1[c] = r.s16(block + 3 * ch + 2 * c);
            s2[c] = r.s16(block + 5 * ch + 2 * c);
        }
        for (uint32_t c = 0; c < ch && count > 0; ++c) put16(out.data, int32_t(s2[c]));
        for (uint32_t c = 0; c < ch && count > 1; ++c) put16(out.data, int32_t(s1[c]));
        const std::size_t nibbles = (count - 2) * ch;
        for (std::size_t n = 0; n < nibbles; ++n) {
            const uint8_t byte = data[block + 7 * ch + n / 2];
            const int32_t code = (n % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
            const uint32_t c = uint32_t(n % ch);
            // Rounded down (an arithmetic shift), as the reference decoders do; a division
            // would round toward zero and drift.
            const int64_t predicted = (s1[c] * coef1[c] + s2[c] * coef2[c]) >> 8;
            const int64_t sample = clamp16(predicted + int64_t(code >= 8 ? code - 16 : code) * delta[c]);
            // A damaged block could grow the step without bound; real ones stay far below.
            delta[c] = std::clamp<int64_t>((kAdaptation[code] * delta[c]) >> 8, 16, int64_t(1) << 24);
            s2[c] = s1[c];
            s1[c] = sample;
            put16(out.data, int32_t(sample));
        }
    }
}

}  // namespace

void WaveReader::read(Bytes bytes, AudioBuffer& out) {
    if (bytes.size() < 12 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        fail("Truncated or damaged WAV header");
    Reader r{bytes, std::memcmp(bytes.data(), "RIFX", 4) == 0};
    std::optional<Format> format;
    std::optional<Bytes> data;
    // A compressed file's last block is padded to the full block; its "fact" chunk says how many
    // frames are real, but the reference decoders (sox, libsndfile) give the whole block, and
    // so does this reader.
    // Every chunk must lie within the bytes (the RIFF header's own length is not trusted: many
    // writers get it wrong); odd lengths are followed by a pad byte.
    for (std::size_t at = 12; bytes.size() - at >= 8;) {
        std::size_t length = r.u32(at + 4);
        const std::size_t left = bytes.size() - at - 8;
        const bool isData = std::memcmp(bytes.data() + at, "data", 4) == 0;
        if (length > left) {
            const bool stream = isData && std::find(std::begin(kStreamLengths), std::end(kStreamLengths),
                                                    length) != std::end(kStreamLengths);
            if (!stream) fail("Truncated WAV data");
            length = left;
        }
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && !format) {
            format = readFormat(r, at + 8, length);
        } else if (isData && !data) {
            data = bytes.subspan(at + 8, length);
        }
        at += 8 + length + (length & 1);
        if (at >= bytes.size()) break;
    }
    if (!format) fail("Damaged WAV data: no format chunk");
    if (!data) fail("Damaged WAV data: no data chunk");
    const Format& f = *format;
    const bool compressed = f.tag == kMsAdpcm || f.tag == kImaAdpcm;
    // What the samples become: 4 bits to 16, 8 to 16, 24 to 32.
    const std::size_t growth = compressed ? 4 : (f.tag == kALaw || f.tag == kMuLaw) ? 2 : 1;
    const std::size_t decoded = data->size() * growth + (f.tag == kPcm ? data->size() / 3 : 0);
    if (decoded > AudioBuffer::kMaxDecodedBytes) fail("Sound too large to decode");
    if (compressed && r.bigEndian) fail("Unsupported WAV format: ADPCM in a big-endian (RIFX) file");
    out.channels = int32_t(f.channels);
    out.sampleRate = int32_t(f.sampleRate);
    switch (f.tag) {
        case kPcm:
            decodePcm(r, *data, f, out);
            break;
        case kFloat:
            if (f.bitsPerSample != 32 && f.bitsPerSample != 64) fail("Unsupported WAV float sample size");
            decodeFloat(r, *data, f, out);
            break;
        case kALaw:
        case kMuLaw:
            decodeLaw(*data, f, f.tag == kALaw, out);
            break;
        case kImaAdpcm:
            decodeIma(*data, f, out);
            break;
        case kMsAdpcm:
            decodeMsAdpcm(*data, f, out);
            break;
        default:
            fail("Unsupported WAV format " + std::to_string(f.tag));
    }
}

}  // namespace platform
