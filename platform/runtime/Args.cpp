/*
 * Keeps one process-wide argument list, which both setters replace whole and the readers share.
 */
#include "kestrune/platform/runtime/Args.h"

#include <algorithm>

namespace platform {

namespace {
std::vector<std::string>& store() {
    static std::vector<std::string> args;
    return args;
}
}  // namespace

void Args::set(int argc, char** argv) {
    std::vector<std::string> a;
    // Starts at 1 to skip the program name; an argc of 0 or 1 stores an empty list.
    for (int i = 1; i < argc; ++i) a.emplace_back(argv[i]);
    set(std::move(a));
}
void Args::set(std::vector<std::string> args) { store() = std::move(args); }
const std::vector<std::string>& Args::get() { return store(); }
bool Args::has(const std::string& arg) {
    auto& a = store();
    return std::find(a.begin(), a.end(), arg) != a.end();
}

}  // namespace platform
