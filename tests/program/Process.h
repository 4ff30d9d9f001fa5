#pragma once
// A program started by a test, in its own folder (or another one given), with its standard
// output and error kept in files. A program still running when the object goes is killed. An
// environment entry without a value removes the variable.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class Process {
public:
    using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;
    Process(const std::string& path, const Env& env = {}, const std::vector<std::string>& args = {});
    // A command line (the program and its arguments), run in the given folder.
    Process(const std::vector<std::string>& command, const std::string& folder, const Env& env = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int pid() const { return pid_; }
    // The exit status (a signal n gives 128 + n), or nothing when it still runs after timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string outPath_;
    std::string errPath_;
};

// The path in an environment variable set by the test build; fails the test when missing.
std::string requiredPath(const char* variable);

// Polls condition every 50 ms until it holds (true) or timeout has passed (false). The default
// is generous: the sanitizer build starts slowly.
template <class F>
bool waitUntil(F condition, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
