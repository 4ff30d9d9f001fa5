#pragma once
// Writes asset records in the manifest's serialization: a list of records with the fields id,
// path and type, every text URL-encoded and every repeated text written as a reference.
#include <string>
#include <vector>

struct ManifestRecord {
    std::string id;
    std::string path;
    std::string type;
};

class ManifestWriter {
public:
    static std::string write(const std::vector<ManifestRecord>& records);
    // Every byte but letters, digits and "-_.~" as a percent escape.
    static std::string urlEncode(const std::string& text);
};
