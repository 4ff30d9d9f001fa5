#include "platform/runtime/ByteArray.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace platform {

std::string ByteArray::readUTFBytes(std::size_t length) {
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

std::shared_ptr<ByteArray> ByteArray::readFile(const std::string& path, std::size_t maxBytes) {
    if (path.empty()) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // Read in chunks instead of trusting the reported size: a file can grow while it is read.
    std::vector<unsigned char> bytes;
    unsigned char chunk[1 << 14];
    while (in) {
        in.read(reinterpret_cast<char*>(chunk), sizeof chunk);
        std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got > maxBytes - bytes.size()) throw std::runtime_error("File too large: " + path);
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (in.bad()) return nullptr;
    return std::make_shared<ByteArray>(std::move(bytes));
}

}  // namespace platform
