#include "kestrune/platform/sdl/GLWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kestrune/platform/display/OpenGLView.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "kestrune/platform/sdl/GLSurface.h"

namespace platform {

namespace {
[[noreturn]] void sdlFailure(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

bool drawsNowhere(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// Whether the video driver hint (a comma-separated list, as SDL reads it) names the driver.
bool named(const char* hint, std::string_view driver) {
    if (!hint) return false;
    std::string_view rest(hint);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) {
            return true;
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

// When no display can be opened SDL falls back to a driver that draws nowhere, and the game
// would run unseen until it is killed. Such a driver is used only when asked for by name (the
// GL tests do, through SDL_VIDEODRIVER).
void refuseInvisibleFallback() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !drawsNowhere(driver) || named(SDL_GetHint(SDL_HINT_VIDEODRIVER), driver)) return;
    const char* display = std::getenv("DISPLAY");
    throw std::runtime_error(std::string("No display to show the window on (DISPLAY ") +
                             (display && *display
                                  ? "is \"" + std::string(display) + "\", which cannot be opened)"
                                  : "is not set)"));
}
}  // namespace

GLWindow::GLWindow() = default;

GLWindow::~GLWindow() { close(); }

void GLWindow::close() {
    input_.reset();
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        renderer_.reset();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        OpenGLView::setSupported(false);
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

void GLWindow::startSdl() {
    // The program has its own entry point, not SDL's (SDL_main), on every system.
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) sdlFailure("Cannot start SDL");
    sdlStarted_ = true;
    refuseInvisibleFallback();
}

void GLWindow::open(const Record& config) {
    const int32_t aa = std::max(0, config.getInt("antialiasing", 0));
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.getBool("depthBuffer") ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, config.getBool("stencilBuffer") ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, aa > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, aa);

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.getBool("resizable")) flags |= SDL_WINDOW_RESIZABLE;
    if (config.getBool("borderless")) flags |= SDL_WINDOW_BORDERLESS;
    if (config.getBool("fullscreen")) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = std::max(1, config.getInt("width", 640));
    const int h = std::max(1, config.getInt("height", 480));
    const std::string title = config.getString("title");
    const sdl::GLSurface surface =
        sdl::createGLSurface(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, flags);
    window_ = surface.window;
    context_ = surface.context;
    input_ = std::make_unique<os::InputPacing>(window_);
    // Without vsync (or where it is not offered) the loop's own pacing holds the frame rate.
    SDL_GL_SetSwapInterval(config.getBool("vsync") ? 1 : 0);

    renderer_ = std::make_unique<gl::GLRenderer>();
    OpenGLView::setSupported(true);
}

void GLWindow::drawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void GLWindow::toPixels(int x, int y, double& px, double& py) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    drawableSize(dw, dh);
    px = ww > 0 ? x * static_cast<double>(dw) / ww : x;
    py = wh > 0 ? y * static_cast<double>(dh) / wh : y;
}

void GLWindow::resize(int32_t width, int32_t height) {
    if (!window_ || width <= 0 || height <= 0) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    drawableSize(dw, dh);
    // The request is in pixels; SDL sizes windows in screen units.
    const double sx = dw > 0 ? static_cast<double>(ww) / dw : 1;
    const double sy = dh > 0 ? static_cast<double>(wh) / dh : 1;
    SDL_SetWindowSize(window_, std::max(1, static_cast<int>(std::lround(width * sx))),
                      std::max(1, static_cast<int>(std::lround(height * sy))));
}

void GLWindow::setFullscreen(bool fullscreen) {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GLWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform
