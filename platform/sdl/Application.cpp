/*
 * Ties the SDL window, input devices, frame loop and event pump to one stage. Application forwards
 * to its Impl, which is also the stage's host and so passes the stage's resize, display state and
 * frame rate requests on to the window and the loop. create() has to come before exec(), which
 * throws without an open window.
 */
#include "kestrune/platform/sdl/Application.h"

#include <stdexcept>

#include "kestrune/platform/sdl/EventPump.h"
#include "kestrune/platform/sdl/Fingers.h"
#include "kestrune/platform/sdl/FrameLoop.h"
#include "kestrune/platform/sdl/GLWindow.h"
#include "kestrune/platform/sdl/Joysticks.h"
#include "kestrune/platform/ui/Multitouch.h"

namespace platform {

namespace {
// The applications there are, for closeWindows: a list through the applications themselves,
// since a container could be destroyed at exit before a static application.
Application::Impl* firstLive = nullptr;
}  // namespace

// The parts of the application, declared in the order they are made; they go in reverse, so the
// controllers close before SDL ends and the stage outlives them all.
struct Application::Impl : StageHost {
    // loop gets a reference to events before events is constructed, and owner.windows_ does not
    // exist yet either, as Application declares it after impl_. Constructors here may keep these
    // references but not use them.
    explicit Impl(Application& owner)
        : app(owner),
          nextLive(firstLive),
          loop(video, stage, events),
          events(video, stage, loop, joysticks, fingers, owner.windows_) {
        firstLive = this;
    }
    ~Impl() override {
        // Walks the links rather than the nodes, so removing the first entry needs no special
        // case.
        for (Impl** at = &firstLive; *at; at = &(*at)->nextLive) {
            if (*at == this) {
                *at = nextLive;
                break;
            }
        }
        // The stage is shared and may outlive this host, so it must not keep the pointer.
        if (stage) stage->setHost(nullptr);
    }

    Application& app;
    Impl* nextLive;
    std::shared_ptr<Stage> stage;
    GLWindow video;
    Joysticks joysticks;
    Fingers fingers;
    FrameLoop loop;
    EventPump events;

    void create(const Record& config);
    int exec();

    void resizeWindow(int32_t width, int32_t height) override { video.resize(width, height); }
    void setDisplayState(StageDisplayState state) override {
        video.setFullscreen(state != StageDisplayState::NORMAL);
    }
    void setFrameRate(double fps) override { loop.setFrameRate(fps); }
};

void Application::Impl::create(const Record& config) {
    if (video.isOpen()) throw std::runtime_error("The application already has a window");
    video.startSdl();
    joysticks.start();
    Multitouch::supportsTouchEvents = SDL_GetNumTouchDevices() > 0;
    video.open(config);

    const int32_t fps = config.getInt("fps", 60);
    // 60 fps gives a period of about 16.67 ms. Zero or less leaves the loop's period as it was.
    if (fps > 0) loop.setFramePeriod(1000.0 / fps);
    int pw = 0, ph = 0;
    video.drawableSize(pw, ph);
    app.windows_.assign(1, Window{pw, ph});
}

int Application::Impl::exec() {
    if (!video.isOpen()) throw std::runtime_error("The application has no window");
    loop.start();
    os::runFrameLoop(loop);
    return 0;
}

Application::Application() : impl_(std::make_unique<Impl>(*this)) {}
Application::~Application() = default;

void Application::create(const Record& config) { impl_->create(config); }

void Application::addModule(std::shared_ptr<Stage> stage) {
    // The old stage lets go of this host first, or its later requests would still reach the
    // window.
    if (impl_->stage) impl_->stage->setHost(nullptr);
    impl_->stage = std::move(stage);
    if (impl_->stage) {
        impl_->stage->setHost(impl_.get());
        impl_->setFrameRate(impl_->stage->get_frameRate());
    }
}

void Application::closeWindows() {
    // The applications stay in the list; each takes itself out when it is destroyed.
    for (Impl* live = firstLive; live; live = live->nextLive) {
        live->joysticks.close();
        live->video.close();
    }
}

int Application::exec() { return impl_->exec(); }
void Application::quit() { impl_->loop.quit(); }
gl::GLRenderer* Application::renderer() const { return impl_->video.renderer(); }

}  // namespace platform
