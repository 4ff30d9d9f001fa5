/*
 * Starts a program with fork and exec, sends its output to two temporary files and polls for its
 * end. The exit status is collected once and kept in status_, which running() fills and
 * waitForExit() returns. The destructor ends a child that still runs before it removes the files.
 */
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
// mkstemp creates the file and writes the unique name over the X's in place; the child opens it
// again by that name.
std::string tempFile(const char* tag) {
    std::string path = std::string("/tmp/kestrune-") + tag + "-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    return path;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// The folder keeps its last slash: "/a/b/game" gives "/a/b/". A path without a slash gives an
// empty folder, and the child then stays in the current one.
Process::Process(const std::string& path, const Env& env, const std::vector<std::string>& args)
    : Process(
          [&] {
              std::vector<std::string> command{path};
              command.insert(command.end(), args.begin(), args.end());
              return command;
          }(),
          path.substr(0, path.find_last_of('/') + 1), env) {}

Process::Process(const std::vector<std::string>& command, const std::string& folder, const Env& env)
    : outPath_(tempFile("out")), errPath_(tempFile("err")) {
    if (command.empty()) throw std::runtime_error("no command");
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // This runs after the fork, so the test's own environment stays as it was.
        for (auto& [k, v] : env) {
            if (v) {
                setenv(k.c_str(), v->c_str(), 1);
            } else {
                unsetenv(k.c_str());
            }
        }
        int out = open(outPath_.c_str(), O_WRONLY | O_TRUNC);
        int err = open(errPath_.c_str(), O_WRONLY | O_TRUNC);
        dup2(out, 1);
        dup2(err, 2);
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
}

Process::~Process() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitForExit(std::chrono::seconds(5));
    }
    unlink(outPath_.c_str());
    unlink(errPath_.c_str());
}

// waitpid hands out a child's status only once, hence the early return. SIGKILL gives 128 + 9 =
// 137.
bool Process::running() {
    if (status_) return false;
    int st = 0;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return false;
    }
    return r == 0;
}

// The child is polled before the clock is read, so even a zero timeout notices one that has ended.
std::optional<int> Process::waitForExit(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

std::string Process::out() const { return slurp(outPath_); }
std::string Process::err() const { return slurp(errPath_); }

std::string requiredPath(const char* variable) {
    const char* v = std::getenv(variable);
    if (!v || !*v)
        throw std::runtime_error(std::string(variable) + " is not set (run the tests through CTest)");
    return v;
}
