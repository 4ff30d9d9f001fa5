// Floods the X server through the XTest extension, as fast as it takes the requests, then
// presses ESCAPE: the same input a keyboard or a mouse gives, at a rate neither reaches.
//   key_flooder N          presses and releases the keys A, S, D, F, G, H, J, K in turn, N in all
//   key_flooder clicks N   presses and releases the left button N times where the pointer is
// Ends with 0 once the server has taken them all.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool clicks = argc > 2 && std::strcmp(argv[1], "clicks") == 0;
    const char* countArg = argc > (clicks ? 2 : 1) ? argv[clicks ? 2 : 1] : nullptr;
    const long count = countArg ? std::strtol(countArg, nullptr, 10) : -1;
    Display* display = XOpenDisplay(nullptr);
    if (!display || count < 0) {
        std::fprintf(stderr, "key_flooder: %s\n",
                     display ? "usage: key_flooder [clicks] N" : "cannot open the display");
        return 2;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "key_flooder: the X server has no XTest\n");
        return 2;
    }
    const std::array<KeySym, 8> keys = {XK_a, XK_s, XK_d, XK_f, XK_g, XK_h, XK_j, XK_k};
    std::array<unsigned, 8> codes{};
    for (size_t i = 0; i < keys.size(); ++i) codes[i] = XKeysymToKeycode(display, keys[i]);
    for (long i = 0; i < count; ++i) {
        if (clicks) {
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
        } else {
            const unsigned code = codes[static_cast<size_t>(i) % codes.size()];
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
        }
    }
    const unsigned escape = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, escape, True, CurrentTime);
    XTestFakeKeyEvent(display, escape, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
