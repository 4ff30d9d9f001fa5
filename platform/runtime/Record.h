#pragma once
// A record of named fields kept in the order they were added, read by field name
// (the application configuration record).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using RecordValue = std::variant<bool, int32_t, double, std::string>;

// The value as a number (true 1, false 0); nothing for text.
std::optional<double> recordNumber(const RecordValue& v);

class Record {
public:
    Record& set(const std::string& name, RecordValue value);
    const RecordValue* get(const std::string& name) const;
    bool has(const std::string& name) const { return get(name) != nullptr; }

    // Typed reads with a fallback for a missing field or another type.
    int32_t getInt(const std::string& name, int32_t fallback = 0) const;
    bool getBool(const std::string& name, bool fallback = false) const;
    std::string getString(const std::string& name, const std::string& fallback = "") const;

    const std::vector<std::pair<std::string, RecordValue>>& fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, RecordValue>> fields_;
};

}  // namespace platform
