/*
 * Serializes the records in one pass, each field name and value going through one table of the
 * texts already written. A first occurrence is written in full and numbered from 0; a repeat
 * becomes that number. The write order therefore fixes what every reference means.
 */
#include "kestrune/app/ManifestWriter.h"

#include <map>

namespace {
class Texts {
public:
    void put(std::string& out, const std::string& text) {
        auto it = seen_.find(text);
        if (it != seen_.end()) {
            out += 'R';
            out += std::to_string(it->second);
            return;
        }
        seen_.emplace(text, seen_.size());
        std::string encoded = ManifestWriter::urlEncode(text);
        // The length counts encoded bytes, so "a b" gives y5:a%20b.
        out += 'y';
        out += std::to_string(encoded.size());
        out += ':';
        out += encoded;
    }

private:
    std::map<std::string, std::size_t> seen_;
};
}  // namespace

std::string ManifestWriter::urlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char shifted right by 4 would index outside hex.
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string ManifestWriter::write(const std::vector<ManifestRecord>& records) {
    Texts texts;
    std::string out = "a";
    for (const ManifestRecord& r : records) {
        out += 'o';
        // From the second record on this gives R0, as "id" was the first text.
        texts.put(out, "id");
        texts.put(out, r.id);
        texts.put(out, "path");
        texts.put(out, r.path);
        texts.put(out, "type");
        texts.put(out, r.type);
        out += 'g';
    }
    out += 'h';
    return out;
}
