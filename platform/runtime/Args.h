#pragma once
// The process's command-line arguments (without the program name).
#include <string>
#include <vector>

namespace platform {

class Args {
public:
    static void set(int argc, char** argv);
    static void set(std::vector<std::string> args);
    static const std::vector<std::string>& get();
    static bool has(const std::string& arg);
};

}  // namespace platform
