/*
 * Keeps named values in a plain list in the order they were added and finds them by a linear
 * search on the name. The typed getters build on get() and return the fallback when the name is
 * absent or the held type does not suit.
 */
#include "kestrune/platform/runtime/Record.h"

namespace platform {

std::optional<double> recordNumber(const RecordValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<int32_t>(&v)) return double(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

Record& Record::set(const std::string& name, RecordValue value) {
    for (auto& f : fields_) {
        if (f.first == name) {
            // Replacing in place keeps the field's position and keeps names unique.
            f.second = std::move(value);
            return *this;
        }
    }
    fields_.emplace_back(name, std::move(value));
    return *this;
}

const RecordValue* Record::get(const std::string& name) const {
    for (auto& f : fields_) {
        if (f.first == name) return &f.second;
    }
    return nullptr;
}

int32_t Record::getInt(const std::string& name, int32_t fallback) const {
    const RecordValue* v = get(name);
    if (!v) return fallback;
    if (auto* i = std::get_if<int32_t>(v)) return *i;
    // Drops the fraction, so 59.9 reads as 59. A bool or a text gives the fallback, even the text
    // "60".
    if (auto* d = std::get_if<double>(v)) return static_cast<int32_t>(*d);
    return fallback;
}

bool Record::getBool(const std::string& name, bool fallback) const {
    const RecordValue* v = get(name);
    if (!v) return fallback;
    if (auto* b = std::get_if<bool>(v)) return *b;
    return fallback;
}

std::string Record::getString(const std::string& name, const std::string& fallback) const {
    const RecordValue* v = get(name);
    if (!v) return fallback;
    if (auto* s = std::get_if<std::string>(v)) return *s;
    return fallback;
}

}  // namespace platform
