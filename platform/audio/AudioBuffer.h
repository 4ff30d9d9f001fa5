#pragma once
// Decoded sound: interleaved sample frames, little-endian, 8-bit unsigned or 16- or 32-bit
// signed integers. WAV and RIFX (PCM, ADPCM, A-law, mu-law, float) are read by WaveReader, Ogg
// Vorbis through libvorbisfile (16-bit samples). Nothing here plays sound. Owns its samples.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kestrune/platform/runtime/Object.h"

namespace platform {

class AudioBuffer : public Object {
public:
    // Decoded sounds larger than this are refused (a tiny Vorbis stream can ask for hours).
    static constexpr std::size_t kMaxDecodedBytes = std::size_t(256) << 20;

    int32_t bitsPerSample = 0;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    std::vector<unsigned char> data;  // the samples, frame after frame

    std::size_t frameCount() const;

    // Throws std::runtime_error saying what is wrong: no bytes, another format, a truncated or
    // damaged file, a sound too large.
    static std::shared_ptr<AudioBuffer> fromBytes(std::span<const unsigned char> bytes);
    // Null for no path. A file that cannot be read or decoded throws, naming the file.
    static std::shared_ptr<AudioBuffer> fromFile(const std::optional<std::string>& path);
};

}  // namespace platform
