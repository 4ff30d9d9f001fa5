/*
 * Decodes generated WAV and Ogg Vorbis bytes and stored fixtures, then checks the format fields,
 * the samples and the error texts. Decoded audio is a byte array of little-endian samples with the
 * channels interleaved, which samples() turns into integers and rms() reduces to one level per
 * channel. Bad input has to end in a std::runtime_error, whose text errorOf() returns for
 * comparison. The fixture test needs KESTRUNE_SOURCE to name the source tree, and the path test
 * works in a temporary directory that it removes at the end.
 */
#include "kestrune/platform/audio/AudioBuffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "support/SoundFiles.h"

namespace {

using platform::AudioBuffer;
using testsound::Bytes;

// Assembles little-endian samples from b.data. 8-bit values stay unsigned, as WAV stores them,
// while wider ones get their sign from the cast: bytes FF FF make 0xFFFF, which int16_t turns into
// -1. Bytes that do not fill a last sample are ignored. bitsPerSample must be at least 8, because
// the loop advances by that many whole bytes.
std::vector<int32_t> samples(const AudioBuffer& b) {
    std::vector<int32_t> out;
    const size_t n = size_t(b.bitsPerSample / 8);
    for (size_t i = 0; i + n <= b.data.size(); i += n) {
        uint32_t v = 0;
        for (size_t k = 0; k < n; ++k) v |= uint32_t(b.data[i + k]) << (8 * k);
        if (n == 1) {
            out.push_back(int32_t(v));
        } else if (n == 2) {
            out.push_back(int16_t(v));
        } else {
            out.push_back(int32_t(v));
        }
    }
    return out;
}

// Root mean square of one channel.
double rms(const std::vector<int32_t>& s, int channels, int channel) {
    double sum = 0;
    size_t n = 0;
    // Starts at the channel's first sample and steps by whole frames: of two channels, channel 1
    // uses indices 1, 3, 5. If there are no samples the result is 0, which avoids dividing by
    // zero.
    for (size_t i = size_t(channel); i < s.size(); i += size_t(channels), ++n) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / double(n)) : 0;
}

// An empty string means that decoding succeeded. An exception of another type is not caught and
// fails the calling test.
std::string errorOf(const Bytes& bytes) {
    try {
        AudioBuffer::fromBytes(bytes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(AudioBuffer, WaveSamplesAsTheFileHoldsThem) {
    struct Case {
        const char* name;
        int channels, rate, bits;
        std::vector<uint32_t> in;
        // Differs from bits only in the 24-bit case, where samples move up by 8 bits: 0xFFFFFF is
        // -1 in 24 bits and becomes 0xFFFFFF00, which is -256.
        int outBits;
        std::vector<int32_t> out;
    } cases[] = {
        {"8-bit mono", 1, 8000, 8, {0, 128, 255}, 8, {0, 128, 255}},
        {"16-bit stereo", 2, 44100, 16, {0x7FFF, 0x8000, 1, 0xFFFF}, 16, {32767, -32768, 1, -1}},
        {"24-bit comes as 32-bit", 1, 48000, 24, {0x123456, 0xFFFFFF}, 32, {0x12345600, -256}},
        {"32-bit", 2, 96000, 32, {0x7FFFFFFF, 0x80000000}, 32, {2147483647, -2147483647 - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = AudioBuffer::fromBytes(testsound::wav(c.channels, c.rate, c.bits, c.in));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->channels, c.channels);
        EXPECT_EQ(b->sampleRate, c.rate);
        EXPECT_EQ(b->bitsPerSample, c.outBits);
        EXPECT_EQ(samples(*b), c.out);
        // in lists samples, not frames: the four values of the 16-bit stereo case make two frames.
        EXPECT_EQ(b->frameCount(), c.in.size() / size_t(c.channels));
    }
}

TEST(AudioBuffer, FloatWaveBecomesSixteenBit) {
    using testsound::floatBits;
    auto b = AudioBuffer::fromBytes(
        testsound::wav(1, 11025, 32, {floatBits(0), floatBits(1), floatBits(-1), floatBits(0.5f)}, 3));
    EXPECT_EQ(b->bitsPerSample, 16);
    const std::vector<int32_t> s = samples(*b);
    ASSERT_EQ(s.size(), 4u);
    // Full scale maps to 32767, so 0.5 lands on 16383.5; the tolerance of 1 accepts rounding
    // either way.
    const int32_t expected[] = {0, 32767, -32767, 16383};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(s[i], expected[i], 1) << i;
    auto silence = AudioBuffer::fromBytes(testsound::wav(2, 11025, 32, {}, 3));  // no frames at all
    EXPECT_EQ(silence->channels, 2);
    EXPECT_EQ(silence->frameCount(), 0u);
}

// Throws when the variable or the file is missing, so a wrong setup fails the test instead of
// comparing empty data.
Bytes readFixture(const std::string& name) {
    const char* source = std::getenv("KESTRUNE_SOURCE");
    if (!source) throw std::runtime_error("KESTRUNE_SOURCE is not set");
    std::ifstream in(std::string(source) + "/tests/platform/audio/files/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("no fixture " + name);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files that sox wrote, against the samples the reference decoders give for them (sox and
// libsndfile agree bit for bit on all but the float ones, which follow libsndfile; see
// files/make.sh, which made both).
TEST(AudioBuffer, WaveFilesDecodeAsTheReferenceDecodersDo) {
    const struct {
        const char* file;
        int channels, bits;
    } cases[] = {
        {"ms-adpcm-mono", 1, 16},
        {"ms-adpcm-stereo", 2, 16},
        {"ima-adpcm-stereo", 2, 16},
        {"a-law", 1, 16},
        {"mu-law", 1, 16},
        {"pcm-8", 2, 8},
        {"pcm-24", 1, 32},
        {"rifx-16", 2, 16},
        {"rifx-float", 1, 16},
        {"float-64", 2, 16},
        {"pipe", 1, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto b = AudioBuffer::fromBytes(readFixture(std::string(c.file) + ".wav"));
        EXPECT_EQ(b->channels, c.channels);
        EXPECT_EQ(b->sampleRate, 8000);
        EXPECT_EQ(b->bitsPerSample, c.bits);
        // The .raw file is compared byte for byte with b->data, so it must hold sample bytes and
        // no header.
        const Bytes expected = readFixture(std::string(c.file) + ".raw");
        // Stops the test on a size mismatch, since the loop below indexes both arrays by the same
        // i.
        ASSERT_EQ(b->data.size(), expected.size());
        // Counting the differences gives one failure with a total instead of one message per byte.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) differing += b->data[i] != expected[i];
        EXPECT_EQ(differing, 0u);
    }
}

// A writer that streams to a pipe leaves placeholder lengths, which are not a cut: the samples
// run to the end of the bytes. Real lengths that run past the end still mean a cut file.
TEST(AudioBuffer, StreamedWaveLengthsAreNotACut) {
    const Bytes wave = testsound::wav(2, 8000, 16, {1, 2, 3, 4, 5, 6});
    // Overwrites the two little-endian length fields of a copy: the RIFF length at byte 4 and the
    // data length at byte 40. The second offset holds when the data chunk follows a 16-byte format
    // chunk: 12 + 8 + 16 + 4 = 40.
    auto withLengths = [&](uint32_t riff, uint32_t data) {
        Bytes b = wave;
        for (int k = 0; k < 4; ++k) {
            b[4 + k] = uint8_t(riff >> (8 * k));
            b[40 + k] = uint8_t(data >> (8 * k));
        }
        return b;
    };
    for (uint32_t placeholder : {0xFFFFFFFFu, 0x7FFFF000u}) {
        SCOPED_TRACE(placeholder);
        auto b = AudioBuffer::fromBytes(withLengths(placeholder, placeholder));
        EXPECT_EQ(samples(*b), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
        // Streamed and then cut inside a frame: the samples do not fill the last frame.
        const Bytes cut = withLengths(placeholder, placeholder);
        // Losing one byte leaves 11 of the 12 sample bytes: two stereo frames of 4 bytes and 3
        // left over.
        EXPECT_EQ(errorOf(Bytes(cut.begin(), cut.end() - 1)).rfind("Damaged sound format", 0), 0u);
    }
    // 0x7FFFF001 is one above the accepted placeholder, so it counts as a real length that runs
    // past the end.
    EXPECT_EQ(errorOf(withLengths(0x7FFFF000u + 36, 0x7FFFF001u)), "Truncated WAV data");
    // The six 16-bit samples take 12 bytes, so a data length of 14 claims two that are not there.
    EXPECT_EQ(errorOf(withLengths(uint32_t(wave.size() - 8), 14)), "Truncated WAV data");
}

// Chunks of odd length are followed by a pad byte; a reader that skips only the length lands
// one byte short of the next chunk.
TEST(AudioBuffer, AnOddSizedChunkBeforeTheDataIsSkippedWithItsPad) {
    const Bytes plain = testsound::wav(1, 8000, 16, {0x1111, 0x2222, 0x3333});
    Bytes odd(plain.begin(), plain.begin() + 36);  // RIFF header and the format chunk
    // Declares 5 bytes of content, INFOx, and carries a zero as the pad byte that the length
    // leaves out.
    const Bytes list = {'L', 'I', 'S', 'T', 5, 0, 0, 0, 'I', 'N', 'F', 'O', 'x', 0};
    odd.insert(odd.end(), list.begin(), list.end());
    odd.insert(odd.end(), plain.begin() + 36, plain.end());
    // The RIFF length leaves out its own 8-byte header but has to cover the 14 inserted bytes.
    const uint32_t riff = uint32_t(odd.size() - 8);
    for (int k = 0; k < 4; ++k) odd[4 + k] = uint8_t(riff >> (8 * k));
    auto b = AudioBuffer::fromBytes(odd);
    EXPECT_EQ(samples(*b), (std::vector<int32_t>{0x1111, 0x2222, 0x3333}));
}

TEST(AudioBuffer, OggVorbisDecodesEveryFrameOnItsChannel) {
    auto b = AudioBuffer::fromBytes(testsound::ogg(2, 22050, 4410));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->channels, 2);
    EXPECT_EQ(b->sampleRate, 22050);
    EXPECT_EQ(b->bitsPerSample, 16);
    EXPECT_EQ(b->frameCount(), 4410u);
    const std::vector<int32_t> s = samples(*b);
    // The RMS of a sine is its amplitude over the square root of two, here about 11585. Vorbis is
    // lossy, hence a tolerance of 10 percent and not an exact match.
    const double expected = 0.5 / std::sqrt(2.0) * 32767;  // a sine of amplitude 0.5
    EXPECT_NEAR(rms(s, 2, 0), expected, expected * 0.1);
    EXPECT_LT(rms(s, 2, 1), expected * 0.02);  // the silent channel stays silent
}

TEST(AudioBuffer, BadBytesGiveAClearError) {
    const Bytes wave = testsound::wav(2, 8000, 16, std::vector<uint32_t>(64, 0x1234));
    const Bytes vorbis = testsound::ogg(1, 8000, 8000);
    const std::vector<size_t> pages = testsound::oggPageStarts(vorbis);
    ASSERT_GE(pages.size(), 5u);  // two header pages, then audio
    Bytes flipped = vorbis;       // a damaged audio page: its checksum fails
    flipped[pages[3] + 60] ^= 0x5A;
    Bytes tooManyChannels = testsound::wav(1, 8000, 8, {0, 64, 128, 192, 255, 128});
    // Byte 22 is the low byte of the channel count, and 33 channels of 8 bits would need 33 bytes
    // a frame.
    tooManyChannels[22] = 33;  // the block size still says one byte a frame
    Bytes longChunk = wave;    // a data chunk that claims 2 GB
    // Little-endian 0x7F000000. It lies below the streaming placeholders, so it must be taken as a
    // real length.
    longChunk[40] = 0x00, longChunk[41] = 0x00, longChunk[42] = 0x00, longChunk[43] = 0x7F;
    Bytes notVorbis;  // one complete Ogg stream of something else
    {
        ogg_stream_state os;
        ogg_stream_init(&os, 7);
        unsigned char head[19] = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1};
        // Both the begin and the end flag are set, so this single packet forms a whole stream and
        // only its codec can be objected to.
        ogg_packet p{head, sizeof head, 1, 1, 0, 0};
        ogg_stream_packetin(&os, &p);
        ogg_page page;
        // Flushing emits a page even when it is not full. The page points into memory owned by os,
        // so its bytes are copied before the next call and before os is cleared.
        while (ogg_stream_flush(&os, &page) != 0) {
            notVorbis.insert(notVorbis.end(), page.header, page.header + page.header_len);
            notVorbis.insert(notVorbis.end(), page.body, page.body + page.body_len);
        }
        ogg_stream_clear(&os);
    }
    const struct {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "Empty sound data"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, "Unknown sound format (neither WAV nor Ogg Vorbis)"},
        {"a PNG", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "Unknown sound format"},
        {"RIFF alone", Bytes{'R', 'I', 'F', 'F'}, "Truncated or damaged WAV header"},
        {"WAV cut in the header", Bytes(wave.begin(), wave.begin() + 30), "Truncated WAV data"},
        {"WAV cut in the samples", Bytes(wave.begin(), wave.end() - 3), "Truncated WAV data"},
        {"WAV chunk longer than the file", longChunk, "Truncated WAV data"},
        {"WAV frames smaller than its channels", tooManyChannels, "Damaged sound format"},
        {"Ogg cut at a page", Bytes(vorbis.begin(), vorbis.begin() + long(pages.back())),
         "Truncated Ogg data"},
        {"Ogg cut in a page", Bytes(vorbis.begin(), vorbis.end() - 5), "Truncated Ogg data"},
        {"OggS and nothing", Bytes{'O', 'g', 'g', 'S', 0, 0}, "Damaged Ogg data"},
        {"Ogg of another codec", notVorbis, "Ogg data that is not Vorbis"},
        {"damaged Ogg page", flipped, "Damaged Ogg Vorbis data"},
    };
    for (const auto& c : cases) {
        // rfind from position 0 matches only at the start of the text, so a case may give just the
        // beginning of its message, as the PNG one does.
        EXPECT_EQ(errorOf(c.bytes).rfind(c.error, 0), 0u) << c.name << ": " << errorOf(c.bytes);
    }
}

TEST(AudioBuffer, EveryCutAndRandomDamageFailsCleanly) {
    for (const Bytes& file :
         {testsound::wav(1, 8000, 16, std::vector<uint32_t>(40, 0x0102)), testsound::ogg(2, 8000, 1500)}) {
        // Runs from empty input to one byte short of the whole file, so even the loss of the last
        // byte has to be reported.
        for (size_t n = 0; n < file.size(); ++n) {
            EXPECT_NE(errorOf(Bytes(file.begin(), file.begin() + long(n))), "") << "cut at " << n;
        }
        // The fixed seed makes each run damage the same bytes, so a failure can be repeated.
        std::mt19937 random(99);
        for (int i = 0; i < 300; ++i) {
            Bytes damaged = file;
            for (int k = 0; k < 3; ++k)
                damaged[random() % damaged.size()] = static_cast<unsigned char>(random());
            try {
                auto b = AudioBuffer::fromBytes(damaged);
                // Damage may leave a file that still decodes, so success is accepted while the
                // output stays within the limit. Of the exceptions, only std::runtime_error is
                // tolerated.
                EXPECT_LE(b->data.size(), AudioBuffer::kMaxDecodedBytes);
            } catch (const std::runtime_error&) {
            }
        }
    }
}

TEST(AudioBuffer, FilesByPath) {
    // Having no path is not an error: the result is null and nothing is thrown.
    EXPECT_EQ(AudioBuffer::fromFile(std::nullopt), nullptr);
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kes-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Bytes wave = testsound::wav(1, 8000, 8, {1, 2, 3});
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // fromFile reads them.
    std::ofstream(dir / "s.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wave.data()), long(wave.size()));
    // Opening the stream already creates the file; nothing is written to it, so it stays at zero
    // length.
    std::ofstream(dir / "empty.wav", std::ios::binary).flush();
    EXPECT_EQ(samples(*AudioBuffer::fromFile((dir / "s.wav").string())), (std::vector<int32_t>{1, 2, 3}));
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {(dir / "empty.wav").string(), "Empty sound data"},
        {(dir / "gone.wav").string(), "Could not read the file"},
        {dir.string(), "Could not read the file"},
    };
    for (const auto& c : cases) {
        try {
            AudioBuffer::fromFile(c.file);
            // Reached only when fromFile did not throw.
            ADD_FAILURE() << c.file;
        } catch (const std::runtime_error& e) {
            // The message wraps the reason in the path as it was passed in. A directory gives the
            // same reason as a missing file.
            EXPECT_EQ(std::string(e.what()), "Sound file \"" + c.file + "\": " + c.error);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
