/*
 * Turns WAV or Ogg Vorbis bytes into interleaved samples, choosing the decoder by the first four
 * bytes. Vorbis data is first scanned page by page for missing stream ends, then decoded by
 * libvorbisfile through callbacks that read from memory. Both paths fill one AudioBuffer, which is
 * handed out only after its format and whole frames are checked. Bad data raises
 * std::runtime_error, to which fromFile adds the path.
 */
#include "kestrune/platform/audio/AudioBuffer.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>

#include "kestrune/platform/audio/WaveReader.h"
#include "kestrune/platform/runtime/ByteArray.h"

namespace platform {

namespace {

using Bytes = std::span<const unsigned char>;

bool startsWith(Bytes bytes, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Called with the size a block would bring the total to, before it is appended, so decoded Vorbis
// data never grows past the limit. A total of exactly kMaxDecodedBytes passes.
void checkDecodedSize(std::size_t size) {
    if (size > AudioBuffer::kMaxDecodedBytes) fail("Sound too large to decode");
}

// Every logical stream that begins in the bytes must also end there: a cut file lacks the
// last page (or has only part of it), and libvorbisfile would decode up to the cut silently.
void checkOggComplete(Bytes bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::set<int> begun, ended;
    const std::size_t chunk = 1 << 16;
    std::size_t fed = 0;
    for (;;) {
        ogg_page page;
        // A positive result is a whole page and zero asks for more bytes. A negative one means
        // bytes were skipped in search of a page, so the loop just tries again.
        long r = ogg_sync_pageseek(&sync, &page);
        if (r > 0) {
            const int serial = ogg_page_serialno(&page);
            if (ogg_page_bos(&page)) begun.insert(serial);
            if (ogg_page_eos(&page)) ended.insert(serial);
        } else if (r == 0) {
            // Everything has been fed and no further whole page came out; a partly present last
            // page is therefore not counted as an end.
            if (fed == bytes.size()) break;
            const std::size_t n = std::min(chunk, bytes.size() - fed);
            char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
            if (!buffer) break;
            std::memcpy(buffer, bytes.data() + fed, n);
            ogg_sync_wrote(&sync, static_cast<long>(n));
            fed += n;
        }
    }
    // Released before the checks below, since fail throws and nothing else would free the sync
    // buffer.
    ogg_sync_clear(&sync);
    if (begun.empty()) fail("Damaged Ogg data: no stream begins");
    for (int serial : begun) {
        if (!ended.count(serial)) fail("Truncated Ogg data: a stream has no end");
    }
}

struct MemorySource {
    Bytes bytes;
    std::size_t position = 0;
};

// Follows fread: whole items only. With 10 bytes left, size 4 and count 5, it copies 8 bytes and
// returns 2. The subtraction cannot wrap, because seekSource keeps position within the bytes.
size_t readSource(void* ptr, size_t size, size_t count, void* source) {
    auto& s = *static_cast<MemorySource*>(source);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (s.bytes.size() - s.position) / size);
    std::memcpy(ptr, s.bytes.data() + s.position, items * size);
    s.position += items * size;
    return items;
}

int seekSource(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemorySource*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = ogg_int64_t(s.position);
    } else if (whence == SEEK_END) {
        base = ogg_int64_t(s.bytes.size());
    } else if (whence != SEEK_SET) {
        return -1;
    }
    // Bounding the offset first keeps base + offset from overflowing. The position just past the
    // last byte is allowed, so a seek to the end can be used to learn the length.
    if (offset > ogg_int64_t(s.bytes.size()) || offset < -ogg_int64_t(s.bytes.size())) return -1;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(s.bytes.size())) return -1;
    s.position = std::size_t(to);
    return 0;
}

long tellSource(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->position); }

void decodeVorbis(Bytes bytes, AudioBuffer& out) {
    checkOggComplete(bytes);
    MemorySource source{bytes};
    // The close callback is null because the bytes belong to the caller.
    ov_callbacks callbacks{readSource, seekSource, nullptr, tellSource};
    OggVorbis_File file;
    const int opened = ov_open_callbacks(&source, &file, nullptr, 0, callbacks);
    if (opened == OV_ENOTVORBIS) fail("Ogg data that is not Vorbis");
    if (opened < 0) fail("Damaged Ogg Vorbis headers");
    // Taken only after a successful open, so that each later fail still runs ov_clear. The source
    // is declared earlier and so outlives it.
    std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> owned(&file, &ov_clear);

    const vorbis_info* info = ov_info(&file, 0);
    if (!info || info->channels < 1 || info->rate < 1) fail("Damaged Ogg Vorbis headers");
    // Chained Ogg data may change format from link to link, but an AudioBuffer has a single
    // channel count and rate, so every link must match the first.
    for (int link = 1; link < ov_streams(&file); ++link) {
        const vorbis_info* next = ov_info(&file, link);
        if (!next || next->channels != info->channels || next->rate != info->rate) {
            fail("Ogg Vorbis streams with different channels or sample rates");
        }
    }
    out.channels = info->channels;
    out.sampleRate = static_cast<int32_t>(std::min<long>(info->rate, INT32_MAX));
    out.bitsPerSample = 16;
    char block[1 << 14];
    for (;;) {
        int section = 0;
        const long n =
            ov_read(&file, block, sizeof block, 0 /* little-endian */, 2, 1 /* signed */, &section);
        if (n == 0) break;
        // Even a gap that libvorbisfile could read past ends the decoding here, rather than
        // leaving a silent jump in the sound.
        if (n < 0) fail("Damaged Ogg Vorbis data");
        checkDecodedSize(out.data.size() + std::size_t(n));
        out.data.insert(out.data.end(), block, block + n);
    }
}

}  // namespace

std::size_t AudioBuffer::frameCount() const {
    // Two channels of 16 bits make a 4-byte frame, so 400 bytes are 100 frames. Unset or negative
    // fields give a frame size of zero, which is answered with 0 instead of a division.
    const std::size_t frame =
        std::size_t(std::max(channels, 0)) * std::size_t(std::max(bitsPerSample, 0) / 8);
    return frame == 0 ? 0 : data.size() / frame;
}

std::shared_ptr<AudioBuffer> AudioBuffer::fromBytes(std::span<const unsigned char> bytes) {
    if (bytes.empty()) fail("Empty sound data");
    auto buffer = std::make_shared<AudioBuffer>();
    if (startsWith(bytes, "RIFF") || startsWith(bytes, "RIFX")) {
        WaveReader::read(bytes, *buffer);
    } else if (startsWith(bytes, "OggS")) {
        decodeVorbis(bytes, *buffer);
    } else {
        fail("Unknown sound format (neither WAV nor Ogg Vorbis)");
    }
    // A header may name more channels than its frames hold (a WAV block size that disagrees).
    const std::size_t frame = std::size_t(buffer->channels) * std::size_t(buffer->bitsPerSample / 8);
    // The zero test must come before the remainder. With 4-byte frames, 10 bytes are refused,
    // while an empty sample list passes as a sound of no frames.
    if (buffer->channels < 1 || buffer->sampleRate < 1 || frame == 0 || buffer->data.size() % frame != 0) {
        fail("Damaged sound format: the samples do not fill whole frames");
    }
    return buffer;
}

std::shared_ptr<AudioBuffer> AudioBuffer::fromFile(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    std::shared_ptr<ByteArray> bytes;
    try {
        bytes = ByteArray::readFile(*path);
        // Thrown inside the try, so this message gets the path in front as well.
        if (!bytes) fail("Could not read the file");
        return fromBytes(bytes->data);
    } catch (const std::runtime_error& e) {
        // Only runtime errors are reworded; others, such as std::bad_alloc, pass through without
        // the path.
        fail("Sound file \"" + *path + "\": " + e.what());
    }
}

}  // namespace platform
