#pragma once
// Reads a WAV file (RIFF, or big-endian RIFX) into an AudioBuffer: integer PCM of 1 to 4 bytes a
// sample, 32- and 64-bit float, A-law, mu-law, IMA ADPCM and MS ADPCM, also under the
// extensible format tag. Bytes are outside input: every length is checked against them.
#include <span>

namespace platform {

class AudioBuffer;

class WaveReader {
public:
    // Throws std::runtime_error saying what is wrong.
    static void read(std::span<const unsigned char> bytes, AudioBuffer& out);
};

}  // namespace platform
