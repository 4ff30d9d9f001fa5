// Writes an asset manifest: kestrune_manifest OUTPUT [ID PATH TYPE]...
#include <cstdio>
#include <fstream>
#include <vector>

#include "kestrune/app/ManifestWriter.h"

// Groups the arguments by threes into records and writes them out in one go.
int main(int argc, char** argv) {
    // OUTPUT alone passes, as 0 % 3 is 0, and leaves the record list empty.
    if (argc < 2 || (argc - 2) % 3 != 0) {
        std::fprintf(stderr, "usage: %s OUTPUT [ID PATH TYPE]...\n", argv[0]);
        return 2;
    }
    std::vector<ManifestRecord> records;
    for (int i = 2; i + 2 < argc; i += 3) records.push_back({argv[i], argv[i + 1], argv[i + 2]});
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << ManifestWriter::write(records);
    // Closing flushes the buffer, so the test below also catches a write that fails late.
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
