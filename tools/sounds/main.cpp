// Writes the sound decoders' fuzz seeds into the folder given: small WAV files of each sample
// layout and short Ogg Vorbis files, mono and stereo.
//   c++ -std=c++20 -I. tools/sounds/main.cpp $(pkg-config --cflags --libs vorbisenc vorbis ogg) -o
//   /tmp/sounds /tmp/sounds fuzz/corpus/audio
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/SoundFiles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    auto save = [&dir](const char* name, const testsound::Bytes& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    save("u8-mono.wav", testsound::wav(1, 8000, 8, {0, 64, 128, 192, 255, 128}));
    save("s16-stereo.wav", testsound::wav(2, 44100, 16, {0x7FFF, 0x8000, 1, 0xFFFF}));
    save("s24-mono.wav", testsound::wav(1, 48000, 24, {0x123456, 0xFFFFFF, 0}));
    save("f32-mono.wav",
         testsound::wav(1, 11025, 32, {testsound::floatBits(0.5f), testsound::floatBits(-1)}, 3));
    save("mono.ogg", testsound::ogg(1, 8000, 800));
    save("stereo.ogg", testsound::ogg(2, 11025, 1200));
    return 0;
}
