#pragma once
// A block of bytes with a read position, as the asset loaders hand it out. Owns its bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kestrune/platform/runtime/Object.h"

namespace platform {

class ByteArray : public Object {
public:
    // Files larger than this are refused rather than read into memory.
    static constexpr std::size_t kDefaultMaxFileBytes = std::size_t(256) << 20;

    ByteArray() = default;
    explicit ByteArray(std::vector<unsigned char> bytes) : data(std::move(bytes)) {}

    std::vector<unsigned char> data;
    std::size_t position = 0;

    std::size_t get_length() const { return data.size(); }

    // Up to length bytes from position on, as text; position moves past them.
    std::string readUTFBytes(std::size_t length);

    static std::shared_ptr<ByteArray> fromBytes(std::span<const unsigned char> bytes);
    // The whole file; null when it is not a regular file or cannot be read. A file longer than
    // maxBytes raises std::runtime_error (a special file such as /dev/zero is not regular).
    [[nodiscard]] static std::shared_ptr<ByteArray> readFile(const std::string& path,
                                                             std::size_t maxBytes = kDefaultMaxFileBytes);
    // readFile for an optional path, with every failure (too large included) as null.
    [[nodiscard]] static std::shared_ptr<ByteArray> tryReadFile(const std::optional<std::string>& path);
    // The whole file of an asset; null when nothing is at the path (or there is no path). What is
    // there but cannot be read (a directory, a special file, a read error, too large) raises
    // DecodeError with the reason.
    [[nodiscard]] static std::shared_ptr<ByteArray> readAsset(const std::optional<std::string>& path,
                                                              std::size_t maxBytes = kDefaultMaxFileBytes);
};

}  // namespace platform
