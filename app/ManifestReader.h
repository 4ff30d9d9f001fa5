#pragma once
// Reader of the asset manifest: one list of records (id, path, type) in a text serialization.
// The file is outside input, so only the forms a manifest needs are read (list "a".."h",
// record "o".."g", text "y<len>:<url-encoded>", text reference "R<index>", null "n", zero "z",
// integer "i<digits>"); every other tag is refused, every length, index, integer and nesting
// level is checked, and nothing is created by name. Faults are std::runtime_error.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ManifestValue {
    enum class Kind : uint8_t { Null, Int, Text, List, Record };
    Kind kind = Kind::Null;
    int32_t number = 0;                // Int
    uint32_t text = 0;                 // Text: index into ManifestDocument::texts
    std::vector<ManifestValue> items;  // List: the values; Record: the field values
    std::vector<uint32_t> names;       // Record: the field names, as indexes into texts
};

struct ManifestDocument {
    std::vector<std::string> texts;  // every text read, in order (what "R" indexes)
    ManifestValue root;
};

class ManifestReader {
public:
    static constexpr int kMaxDepth = 32;
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 20;

    // One value, optionally followed by white space.
    static ManifestDocument parse(std::string_view input);

    // Parses input, then hands the records to add in list order. A record whose id skip accepts
    // is passed over before its path and type are looked at. The first fault throws; records
    // handed over before it stay handed over.
    static void read(std::string_view input, const std::function<bool(const std::string& id)>& skip,
                     const std::function<void(const std::string& id, const std::string& path,
                                              const std::string& type)>& add);
};
