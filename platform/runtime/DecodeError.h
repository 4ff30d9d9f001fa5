#pragma once
// A file or resource that is there but cannot be read or decoded. reason() is the reader's or
// decoder's own account ("truncated data", "is a directory"); what() is the whole message.
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

class DecodeError : public std::runtime_error {
public:
    DecodeError(const std::string& message, std::string reason)
        : std::runtime_error(message), reason_(std::move(reason)) {}
    explicit DecodeError(const std::string& reason) : DecodeError(reason, reason) {}

    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

}  // namespace platform
