#pragma once
// What the tests need of the X server: find a program's window, read its pixels, and ask it to
// close the way a window manager does when the user clicks the close button (WM_DELETE_WINDOW).
// Xlib stays inside the source; its macros clash with the test framework.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class XClient {
public:
    // Opens $DISPLAY; throws std::runtime_error when there is none.
    XClient();
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // The top-level window titled title whose owner process is pid, or 0.
    unsigned long findWindow(const std::string& title, int pid);
    // Any window titled title, whoever owns it, or 0.
    unsigned long findAnyWindow(const std::string& title);
    // The 0xRRGGBB pixel at window coordinates, or nothing when it cannot be read.
    std::optional<uint32_t> pixel(unsigned long window, int x, int y);
    // The window's pixels (0xRRGGBB, top row first) in its top-left width x height corner.
    std::optional<std::vector<uint32_t>> capture(unsigned long window, int width, int height);
    void requestClose(unsigned long window);

private:
    unsigned long find(const std::string& title, int pid, bool anyOwner);
    struct Impl;
    Impl* impl_;
};
