#include "kestrune/platform/os/System.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <cstdio>

namespace platform::os {

namespace {

// True when the stream is connected to something the system can write to or read from: a
// program started with its output redirected keeps that redirection.
bool hasHandle(FILE* stream) {
    const int fd = _fileno(stream);
    if (fd < 0) return false;
    const intptr_t handle = _get_osfhandle(fd);
    return handle != intptr_t(-1) && handle != intptr_t(-2) && handle != 0;
}

}  // namespace

// A windowed program gets no console of its own. When it was started from one (a command
// prompt), it attaches to that console so that its trace lines show there. The two functions are
// looked up by name: a system without them starts the program all the same.
void attachConsole() {
    using AttachConsoleFn = BOOL(WINAPI*)(DWORD);
    using GetConsoleWindowFn = HWND(WINAPI*)();
    HMODULE kernel32 = GetModuleHandleA("kernel32");
    if (!kernel32) return;
    // GetProcAddress gives a generic function pointer; the names say what they really are.
    auto attach =
        reinterpret_cast<AttachConsoleFn>(reinterpret_cast<void*>(GetProcAddress(kernel32, "AttachConsole")));
    auto consoleWindow = reinterpret_cast<GetConsoleWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel32, "GetConsoleWindow")));
    if (!attach || !consoleWindow) return;
    attach(ATTACH_PARENT_PROCESS);
    if (!consoleWindow()) return;
    // A stream that is already connected (redirected to a file or a pipe) stays as it is.
    if (!hasHandle(stdout)) std::freopen("CONOUT$", "w", stdout);
    if (!hasHandle(stderr)) std::freopen("CONOUT$", "w", stderr);
    if (!hasHandle(stdin)) std::freopen("CONIN$", "r", stdin);
}

// The Windows heap gives blocks of window size back to the system when they are freed.
void tuneAllocator() {}

uint32_t processId() { return static_cast<uint32_t>(GetCurrentProcessId()); }

// The memory committed to the process alone (its commit charge: the heaps, with what the GL
// driver allocated). PagefileUsage is that figure; the extended record's PrivateUsage repeats it
// and is not answered everywhere (Wine).
double allocatedBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return double(counters.PagefileUsage);
}

double modificationTimeMs(const std::string& path) {
    if (path.empty()) return 0;
    // Paths are UTF-8 inside the program.
    const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (n <= 0) return 0;
    std::wstring wide(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), n);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return 0;
    ULARGE_INTEGER t;
    t.LowPart = data.ftLastWriteTime.dwLowDateTime;
    t.HighPart = data.ftLastWriteTime.dwHighDateTime;
    // FILETIME counts 100 ns from 1601; the Unix epoch is 11644473600 s later.
    constexpr unsigned long long epoch = 116444736000000000ULL;
    if (t.QuadPart < epoch) return 0;
    return double((t.QuadPart - epoch) / 10000ULL);
}

}  // namespace platform::os
