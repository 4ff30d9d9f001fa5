/*
 * Gives tests a client's view of the X server over one display connection, opened in the
 * constructor and closed in the destructor. Both searches go through find, which walks the whole
 * window tree afresh and returns an id that the other calls take. Reading pixels and asking for a
 * close are separate requests, so the window may vanish in between; the error handler installed by
 * the constructor turns that into an empty result instead of an exit.
 */
#include "XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

struct XClient::Impl {
    Display* display = nullptr;
};

namespace {
// A window that disappears between two requests must not end the test process.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Returns -1, which matches no real process, when the window carries no usable _NET_WM_PID.
long windowPid(Display* d, Window w) {
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidAtom == None) return -1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32) {
        // Xlib hands back format 32 items as longs, even where a long has 64 bits, hence the cast.
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return pid;
}

// Depth first, each window ahead of its own children; w itself is not added. A window that has
// gone makes the query fail, and its branch is skipped.
void collect(Display* d, Window w, std::vector<Window>& out) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
    for (unsigned int i = 0; i < n; ++i) {
        out.push_back(children[i]);
        collect(d, children[i], out);
    }
    if (children) XFree(children);
}
}  // namespace

XClient::XClient() : impl_(new Impl) {
    impl_->display = XOpenDisplay(nullptr);
    if (!impl_->display) {
        // The destructor does not run when a constructor throws, so impl_ is freed here.
        delete impl_;
        throw std::runtime_error("no X display: run the tests through scripts/with-display.sh");
    }
    // The handler holds for the whole process; Xlib's default one would exit on the first error.
    XSetErrorHandler(ignoreErrors);
}

XClient::~XClient() {
    XCloseDisplay(impl_->display);
    delete impl_;
}

unsigned long XClient::findWindow(const std::string& title, int pid) { return find(title, pid, false); }

unsigned long XClient::findAnyWindow(const std::string& title) { return find(title, 0, true); }

unsigned long XClient::find(const std::string& title, int pid, bool anyOwner) {
    Display* d = impl_->display;
    std::vector<Window> all;
    collect(d, DefaultRootWindow(d), all);
    for (Window w : all) {
        // The name as 8-bit text, whichever encoding the owner set it in (SDL's boxes use UTF-8).
        XTextProperty name{};
        // The value need not end in a zero byte, so nitems sets the length compared.
        bool match = XGetWMName(d, w, &name) && name.value && name.format == 8 &&
                     title == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
        if (name.value) XFree(name.value);
        if (match && (anyOwner || windowPid(d, w) == pid)) return w;
    }
    return 0;
}

std::optional<uint32_t> XClient::pixel(unsigned long window, int x, int y) {
    Display* d = impl_->display;
    XSync(d, False);
    XImage* image = XGetImage(d, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Drops whatever lies above the 24 colour bits: 0xFF00FF00 becomes 0x00FF00.
    return static_cast<uint32_t>(p & 0xFFFFFF);
}

std::optional<std::vector<uint32_t>> XClient::capture(unsigned long window, int width, int height) {
    Display* d = impl_->display;
    XSync(d, False);
    // The whole rectangle must lie inside the window, or the request fails and nothing is
    // returned.
    XImage* image = XGetImage(d, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    std::vector<uint32_t> out(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[size_t(y) * size_t(width) + size_t(x)] =
                static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

void XClient::requestClose(unsigned long window) {
    Display* d = impl_->display;
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(d, window, False, NoEventMask, &e);
    XFlush(d);
}
