#include "platform/sdl/Application.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/app/Lib.h"
#include "platform/app/Timer.h"
#include "platform/display/OpenGLView.h"
#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/gl/GLRenderer.h"
#include "platform/sdl/KeyMap.h"
#include "platform/ui/Multitouch.h"

namespace platform {

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

template <class Taken>
int32_t lowestFree(Taken taken) {
    int32_t n = 0;
    while (taken(n)) ++n;
    return n;
}

[[noreturn]] void sdlFailure(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

struct Application::Impl : StageHost {
    explicit Impl(Application& owner) : app(owner) {}
    ~Impl() override;

    Application& app;
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<gl::GLRenderer> renderer;
    std::shared_ptr<Stage> stage;
    double framePeriod = 1000.0 / 60;
    double nextFrame = 0;
    bool quitRequested = false;
    bool presentPending = false;  // a drawn frame not yet shown

    // An opened controller: its small stable device number and the last value of every axis,
    // since each axis event carries all of them.
    struct Stick {
        SDL_Joystick* handle = nullptr;
        int32_t device = 0;
        std::vector<double> axis;
    };
    bool joysticksStarted = false;
    std::map<SDL_JoystickID, Stick> sticks;
    // Fingers by (touch device, finger) to the small ids the stage's touch events carry.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int32_t> fingers;

    void create(const Record& config);
    int exec();
    void frame();
    void present();

    void resizeWindow(int32_t width, int32_t height) override;
    void setDisplayState(StageDisplayState state) override;
    void setFrameRate(double fps) override;

    void handle(const SDL_Event& e);
    void onWindowEvent(const SDL_WindowEvent& e);
    void onKey(const SDL_KeyboardEvent& e);
    void onMouseButton(const SDL_MouseButtonEvent& e);
    void onMouseMotion(const SDL_MouseMotionEvent& e);
    void onMouseWheel(const SDL_MouseWheelEvent& e);
    void onJoyDeviceAdded(const SDL_JoyDeviceEvent& e);
    void onJoyDeviceRemoved(const SDL_JoyDeviceEvent& e);
    void onJoyAxis(const SDL_JoyAxisEvent& e);
    void onJoyBall(const SDL_JoyBallEvent& e);
    void onJoyHat(const SDL_JoyHatEvent& e);
    void onJoyButton(const SDL_JoyButtonEvent& e);
    void onFinger(const SDL_TouchFingerEvent& e);
    void dispatchJoystick(JoystickEvent& ev);

    void drawableSize(int& w, int& h) const;
    // Window coordinates (screen units) to drawable pixels.
    void toPixels(int x, int y, double& px, double& py) const;
    void dispatchMouse(const char* type, double px, double py, bool buttonDown, int32_t delta = 0);
};

Application::Impl::~Impl() {
    if (stage) stage->setHost(nullptr);
    for (auto& [id, stick] : sticks) SDL_JoystickClose(stick.handle);
    sticks.clear();
    if (joysticksStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (context) {
        SDL_GL_MakeCurrent(window, context);
        renderer.reset();
        SDL_GL_DeleteContext(context);
        OpenGLView::setSupported(false);
    }
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_Quit();
}

void Application::Impl::create(const Record& config) {
    if (window) throw std::runtime_error("The application already has a window");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) sdlFailure("Cannot start SDL");
    sdlStarted = true;
    // Controllers are optional: without the subsystem the game still runs, just without them.
    joysticksStarted = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (joysticksStarted) SDL_JoystickEventState(SDL_ENABLE);
    Multitouch::supportsTouchEvents = SDL_GetNumTouchDevices() > 0;

    const int32_t aa = std::max(0, config.getInt("antialiasing", 0));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.getBool("depthBuffer") ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, config.getBool("stencilBuffer") ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, aa > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, aa);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.getBool("resizable")) flags |= SDL_WINDOW_RESIZABLE;
    if (config.getBool("borderless")) flags |= SDL_WINDOW_BORDERLESS;
    if (config.getBool("fullscreen")) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = std::max(1, config.getInt("width", 640));
    const int h = std::max(1, config.getInt("height", 480));
    const std::string title = config.getString("title");
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, flags);
    if (!window) sdlFailure("Cannot create the window");
    context = SDL_GL_CreateContext(window);
    if (!context) sdlFailure("Cannot create an OpenGL ES 2.0 context");
    if (SDL_GL_MakeCurrent(window, context) != 0) sdlFailure("Cannot use the OpenGL ES context");
    // Without vsync (or where it is not offered) the loop's own pacing holds the frame rate.
    SDL_GL_SetSwapInterval(config.getBool("vsync") ? 1 : 0);

    renderer = std::make_unique<gl::GLRenderer>();
    OpenGLView::setSupported(true);

    const int32_t fps = config.getInt("fps", 60);
    if (fps > 0) framePeriod = 1000.0 / fps;
    int pw = 0, ph = 0;
    drawableSize(pw, ph);
    app.windows_.assign(1, Window{pw, ph});
}

void Application::Impl::drawableSize(int& w, int& h) const {
    w = h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
}

void Application::Impl::toPixels(int x, int y, double& px, double& py) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    drawableSize(dw, dh);
    px = ww > 0 ? x * static_cast<double>(dw) / ww : x;
    py = wh > 0 ? y * static_cast<double>(dh) / wh : y;
}

int Application::Impl::exec() {
    if (!window) throw std::runtime_error("The application has no window");
    nextFrame = nowMs();
    SDL_Event e;
    while (!quitRequested) {
        double wait = nextFrame - nowMs();
        if (auto due = Timer::nextDue()) wait = std::min(wait, static_cast<double>(*due - Lib::getTimer()));
        if (wait > 0) present();
        if (wait > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait)))) handle(e);
        while (!quitRequested && SDL_PollEvent(&e)) handle(e);
        if (quitRequested) break;

        Timer::fireDue(Lib::getTimer());
        if (quitRequested) break;

        const double now = nowMs();
        if (now >= nextFrame) {
            // Deadlines keep the mean rate when single frames are late; a frame later than a
            // whole period restarts the cadence instead of catching up with a burst.
            nextFrame += framePeriod;
            if (nextFrame <= now) nextFrame = now + framePeriod;
            frame();
        }
    }
    return 0;
}

// A software GL rasterises a frame on its own threads between the flush and the present, which
// waits for it. When the loop runs flat out without vsync, that time goes to the next frame's
// handlers: the frame is shown after them, before anything is drawn over it. Whenever the loop
// would wait (for vsync or for the next frame's time) the frame is shown at once.
void Application::Impl::frame() {
    if (stage) {
        stage->broadcastEnterFrame();
        present();
        int w = 0, h = 0;
        drawableSize(w, h);
        // Drawn into whatever framebuffer the enterFrame handlers left bound.
        renderer->render(*stage, w, h);
    }
    presentPending = true;
    if (stage && nowMs() >= nextFrame && SDL_GL_GetSwapInterval() == 0) {
        glFlush();
    } else {
        present();
    }
}

void Application::Impl::present() {
    if (!presentPending) return;
    presentPending = false;
    SDL_GL_SwapWindow(window);
}

void Application::Impl::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            // A frame drawn at the old size is shown before the window changes under it.
            present();
            onWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            onKey(e.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            onMouseButton(e.button);
            break;
        case SDL_MOUSEMOTION:
            onMouseMotion(e.motion);
            break;
        case SDL_MOUSEWHEEL:
            onMouseWheel(e.wheel);
            break;
        case SDL_JOYDEVICEADDED:
            onJoyDeviceAdded(e.jdevice);
            break;
        case SDL_JOYDEVICEREMOVED:
            onJoyDeviceRemoved(e.jdevice);
            break;
        case SDL_JOYAXISMOTION:
            onJoyAxis(e.jaxis);
            break;
        case SDL_JOYBALLMOTION:
            onJoyBall(e.jball);
            break;
        case SDL_JOYHATMOTION:
            onJoyHat(e.jhat);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            onJoyButton(e.jbutton);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            onFinger(e.tfinger);
            break;
        default:
            break;
    }
}

void Application::Impl::onWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // A window with no area (minimised on some systems) would give a scale of zero.
            if (e.data1 <= 0 || e.data2 <= 0) return;
            int w = 0, h = 0;
            drawableSize(w, h);
            if (w <= 0 || h <= 0) return;
            app.windows_.assign(1, Window{w, h});
            if (stage) stage->windowResized(w, h);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (stage) {
                Event ev(Event::ACTIVATE, false, false);
                stage->dispatchEvent(ev);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (stage) {
                Event ev(Event::DEACTIVATE, false, false);
                stage->dispatchEvent(ev);
            }
            break;
        default:
            break;
    }
}

void Application::Impl::onKey(const SDL_KeyboardEvent& e) {
    if (!stage) return;
    auto key = translateKey(e.keysym.sym, e.keysym.scancode, e.keysym.mod);
    if (!key) return;
    const uint16_t mod = e.keysym.mod;
    // Auto-repeats arrive as further key-downs.
    KeyboardEvent ev(e.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, key->charCode,
                     key->keyCode, key->keyLocation, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0,
                     (mod & KMOD_SHIFT) != 0);
    stage->dispatchEvent(ev);
}

void Application::Impl::dispatchMouse(const char* type, double px, double py, bool buttonDown,
                                      int32_t delta) {
    MouseEvent ev(type, px, py, delta);
    const SDL_Keymod mod = SDL_GetModState();
    ev.buttonDown = buttonDown;
    ev.ctrlKey = (mod & KMOD_CTRL) != 0;
    ev.altKey = (mod & KMOD_ALT) != 0;
    ev.shiftKey = (mod & KMOD_SHIFT) != 0;
    stage->routeMouseEvent(ev);
}

void Application::Impl::onMouseButton(const SDL_MouseButtonEvent& e) {
    if (!stage) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const char* type = nullptr;
    switch (e.button) {
        case SDL_BUTTON_LEFT:
            type = down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP;
            break;
        case SDL_BUTTON_MIDDLE:
            type = down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP;
            break;
        case SDL_BUTTON_RIGHT:
            type = down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP;
            break;
        default:
            return;
    }
    double px = 0, py = 0;
    toPixels(e.x, e.y, px, py);
    stage->setMousePosition(px, py);
    const bool leftDown =
        e.button == SDL_BUTTON_LEFT ? down : (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    dispatchMouse(type, px, py, leftDown);
}

void Application::Impl::onMouseMotion(const SDL_MouseMotionEvent& e) {
    if (!stage) return;
    double px = 0, py = 0;
    toPixels(e.x, e.y, px, py);
    stage->setMousePosition(px, py);
    dispatchMouse(MouseEvent::MOUSE_MOVE, px, py, (e.state & SDL_BUTTON_LMASK) != 0);
}

void Application::Impl::onMouseWheel(const SDL_MouseWheelEvent& e) {
    if (!stage) return;
    int32_t delta = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    if (delta == 0) return;  // sideways scrolling
    dispatchMouse(MouseEvent::MOUSE_WHEEL, stage->stageMouseX(), stage->stageMouseY(),
                  (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0, delta);
}

void Application::Impl::onJoyDeviceAdded(const SDL_JoyDeviceEvent& e) {
    if (!joysticksStarted) return;
    // Events only come from opened devices; the added event names a device index.
    SDL_Joystick* handle = SDL_JoystickOpen(e.which);
    if (!handle) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
    if (sticks.count(id)) {
        SDL_JoystickClose(handle);  // already open: SDL counts the opens
        return;
    }
    // The lowest number no open device has, so a controller plugged in again gets its old one.
    const int32_t device = lowestFree([this](int32_t n) {
        return std::any_of(sticks.begin(), sticks.end(), [n](const auto& s) { return s.second.device == n; });
    });
    Stick stick;
    stick.handle = handle;
    stick.device = device;
    stick.axis.assign(static_cast<size_t>(std::max(0, SDL_JoystickNumAxes(handle))), 0.0);
    sticks[id] = std::move(stick);
}

void Application::Impl::onJoyDeviceRemoved(const SDL_JoyDeviceEvent& e) {
    auto found = sticks.find(e.which);
    if (found == sticks.end()) return;
    SDL_JoystickClose(found->second.handle);
    sticks.erase(found);
}

void Application::Impl::dispatchJoystick(JoystickEvent& ev) {
    if (stage) stage->dispatchEvent(ev);
}

void Application::Impl::onJoyAxis(const SDL_JoyAxisEvent& e) {
    auto found = sticks.find(e.which);
    if (found == sticks.end()) return;
    Stick& stick = found->second;
    if (e.axis >= stick.axis.size()) stick.axis.resize(e.axis + 1u, 0.0);
    // -32768 would reach just past -1.
    stick.axis[e.axis] = std::clamp(e.value / 32767.0, -1.0, 1.0);
    JoystickEvent ev(JoystickEvent::AXIS_MOVE, stick.device, e.axis);
    ev.axis = stick.axis;
    dispatchJoystick(ev);
}

void Application::Impl::onJoyBall(const SDL_JoyBallEvent& e) {
    auto found = sticks.find(e.which);
    if (found == sticks.end()) return;
    JoystickEvent ev(JoystickEvent::BALL_MOVE, found->second.device, e.ball, e.xrel, e.yrel);
    dispatchJoystick(ev);
}

void Application::Impl::onJoyHat(const SDL_JoyHatEvent& e) {
    auto found = sticks.find(e.which);
    if (found == sticks.end()) return;
    // Up is -1, as y grows downwards everywhere else.
    const double x = (e.value & SDL_HAT_RIGHT ? 1 : 0) - (e.value & SDL_HAT_LEFT ? 1 : 0);
    const double y = (e.value & SDL_HAT_DOWN ? 1 : 0) - (e.value & SDL_HAT_UP ? 1 : 0);
    JoystickEvent ev(JoystickEvent::HAT_MOVE, found->second.device, e.hat, x, y);
    dispatchJoystick(ev);
}

void Application::Impl::onJoyButton(const SDL_JoyButtonEvent& e) {
    auto found = sticks.find(e.which);
    if (found == sticks.end()) return;
    JoystickEvent ev(e.type == SDL_JOYBUTTONDOWN ? JoystickEvent::BUTTON_DOWN : JoystickEvent::BUTTON_UP,
                     found->second.device, e.button);
    dispatchJoystick(ev);
}

void Application::Impl::onFinger(const SDL_TouchFingerEvent& e) {
    if (!stage) return;
    const auto key = std::make_pair(e.touchId, e.fingerId);
    auto found = fingers.find(key);
    const char* type = TouchEvent::TOUCH_MOVE;
    if (e.type == SDL_FINGERDOWN) {
        type = TouchEvent::TOUCH_BEGIN;
        if (found == fingers.end()) {
            // The lowest id no finger on the screen has.
            const int32_t id = lowestFree([this](int32_t n) {
                return std::any_of(fingers.begin(), fingers.end(),
                                   [n](const auto& f) { return f.second == n; });
            });
            found = fingers.emplace(key, id).first;
        }
    } else if (found == fingers.end()) {
        return;  // a finger that went down before the window saw it
    } else if (e.type == SDL_FINGERUP) {
        type = TouchEvent::TOUCH_END;
    }
    const int32_t id = found->second;
    if (e.type == SDL_FINGERUP) fingers.erase(found);
    // SDL gives the position as a fraction of the window.
    int w = 0, h = 0;
    drawableSize(w, h);
    TouchEvent ev(type, id, static_cast<double>(e.x) * w, static_cast<double>(e.y) * h);
    stage->dispatchEvent(ev);
}

void Application::Impl::resizeWindow(int32_t width, int32_t height) {
    if (!window || width <= 0 || height <= 0) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    drawableSize(dw, dh);
    // The request is in pixels; SDL sizes windows in screen units.
    const double sx = dw > 0 ? static_cast<double>(ww) / dw : 1;
    const double sy = dh > 0 ? static_cast<double>(wh) / dh : 1;
    SDL_SetWindowSize(window, std::max(1, static_cast<int>(std::lround(width * sx))),
                      std::max(1, static_cast<int>(std::lround(height * sy))));
}

void Application::Impl::setDisplayState(StageDisplayState state) {
    if (!window) return;
    SDL_SetWindowFullscreen(window, state == StageDisplayState::NORMAL ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Application::Impl::setFrameRate(double fps) {
    // NaN, zero and negative rates would stop or flood the loop: keep the previous rate.
    if (!(fps > 0)) return;
    framePeriod = 1000.0 / std::min(fps, 1000.0);
}

Application::Application() : impl_(std::make_unique<Impl>(*this)) {}
Application::~Application() = default;

void Application::create(const Record& config) { impl_->create(config); }

void Application::addModule(std::shared_ptr<Stage> stage) {
    if (impl_->stage) impl_->stage->setHost(nullptr);
    impl_->stage = std::move(stage);
    if (impl_->stage) {
        impl_->stage->setHost(impl_.get());
        impl_->setFrameRate(impl_->stage->get_frameRate());
    }
}

int Application::exec() { return impl_->exec(); }
void Application::quit() { impl_->quitRequested = true; }
gl::GLRenderer* Application::renderer() const { return impl_->renderer.get(); }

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
}  // namespace

namespace {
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

void showFatalError(const std::string& message) {
    std::fprintf(stderr, "Error: %s\n", message.c_str());
    if (std::getenv("KESTRUNE_NO_MESSAGEBOX") || !hasDisplay()) return;
    showBox(message);
}

}  // namespace platform
