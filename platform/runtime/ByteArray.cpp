#include "kestrune/platform/runtime/ByteArray.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "kestrune/platform/runtime/DecodeError.h"

namespace platform {

namespace {
constexpr const char* kTooLarge = "too large";
}  // namespace

std::string ByteArray::readUTFBytes(std::size_t length) {
    // Clamping keeps the copy inside data: with 10 bytes, position 8 and length 5, it returns 2
    // bytes and leaves position at 10.
    std::size_t start = std::min(position, data.size());
    std::size_t n = std::min(length, data.size() - start);
    position = start + n;
    return std::string(reinterpret_cast<const char*>(data.data() + start), n);
}

std::shared_ptr<ByteArray> ByteArray::fromBytes(std::span<const unsigned char> bytes) {
    return std::make_shared<ByteArray>(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

std::shared_ptr<ByteArray> ByteArray::tryReadFile(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    try {
        return readFile(*path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<ByteArray> ByteArray::readAsset(const std::optional<std::string>& path,
                                                std::size_t maxBytes) {
    if (!path || path->empty()) return nullptr;
    std::error_code ec;
    const auto status = std::filesystem::status(*path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return nullptr;
    if (ec) throw DecodeError(ec.message());
    if (status.type() == std::filesystem::file_type::directory) throw DecodeError("is a directory");
    // Opening a pipe or a device could block or never end.
    if (status.type() != std::filesystem::file_type::regular) throw DecodeError("not a regular file");
    // A file that says it is too large is refused before a byte of it is read.
    const std::uintmax_t size = std::filesystem::file_size(*path, ec);
    if (!ec && size > maxBytes) throw DecodeError(kTooLarge);
    errno = 0;
    std::ifstream in(*path, std::ios::binary);
    if (!in) throw DecodeError(errno ? std::strerror(errno) : "cannot be opened");
    // Read in chunks instead of trusting the reported size: a file can grow while it is read, and
    // some (those of /proc) report none. Reading stops one byte past the limit.
    std::vector<unsigned char> bytes;
    if (!ec) bytes.reserve(static_cast<std::size_t>(size));
    unsigned char chunk[1 << 14];
    while (in) {
        const std::size_t room = maxBytes - bytes.size();
        const std::size_t want = room < sizeof chunk ? room + 1 : sizeof chunk;
        in.read(reinterpret_cast<char*>(chunk), static_cast<std::streamsize>(want));
        std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got > maxBytes - bytes.size()) throw DecodeError(kTooLarge);
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (in.bad()) throw DecodeError("read error");
    return std::make_shared<ByteArray>(std::move(bytes));
}

std::shared_ptr<ByteArray> ByteArray::readFile(const std::string& path, std::size_t maxBytes) {
    try {
        return readAsset(path, maxBytes);
    } catch (const DecodeError& e) {
        if (e.reason() == kTooLarge) throw std::runtime_error("File too large: " + path);
        return nullptr;
    }
}

}  // namespace platform
