#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kestrune/platform/os/Native.h"
#include "kestrune/platform/sdl/Application.h"

namespace platform::os {

namespace {
bool hasDisplay() {
    if (const char* driver = SDL_GetCurrentVideoDriver()) {
        return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    }
    if (const char* forced = std::getenv("SDL_VIDEODRIVER")) {
        if (std::strcmp(forced, "offscreen") == 0 || std::strcmp(forced, "dummy") == 0) return false;
    }
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The process group of the box, for the signal handlers below.
volatile sig_atomic_t boxGroup = 0;

// SIGTERM or SIGINT while the box is up: the box goes with the program, which ends as a fatal
// error does.
void endWithBox(int) {
    if (boxGroup > 0) kill(-pid_t(boxGroup), SIGKILL);
    _exit(255);
}

// In the box's process, when the program is gone: the box and whatever the toolkit forked for it.
void endBoxGroup(int) {
    kill(-getpgrp(), SIGKILL);
    _exit(255);
}

void onSignals(const int (&signals)[2], void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int s : signals) sigaction(s, &action, nullptr);
}

constexpr int kEndSignals[2] = {SIGTERM, SIGINT};

// The box runs in a process group of its own (SDL may fork again to show it), which the
// program's signal handlers kill, and which kills itself when the program dies in any other way.
void showBox(const std::string& message) {
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    for (int s : kEndSignals) sigaddset(&blocked, s);
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        onSignals(kEndSignals, endBoxGroup);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) endBoxGroup(0);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), nullptr);
        _exit(0);
    }
    if (child < 0) {
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), nullptr);
        return;
    }
    setpgid(child, child);  // also here, so that the group exists before a signal can arrive
    boxGroup = child;
    onSignals(kEndSignals, endWithBox);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    boxGroup = 0;
}
}  // namespace

// The box's process must not inherit the program's display connection: SDL's box takes the mouse
// and keyboard back from the program's windows first, through that connection, and the requests
// and replies the two processes then interleave on it break the program's next request. The
// program is ending, so its windows close first and the box opens a connection of its own.
void showErrorBox(const std::string& message) {
    if (!hasDisplay()) return;
    Application::closeWindows();
    showBox(message);
}

}  // namespace platform::os
