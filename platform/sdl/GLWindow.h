#pragma once
// The SDL video subsystem, the one window with its GLES 2.0 context and the display-list renderer
// that draws into it; sizes in drawable pixels.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>

#include "kestrune/platform/os/InputPacing.h"
#include "kestrune/platform/runtime/Record.h"

namespace platform {

namespace gl {
class GLRenderer;
}

class GLWindow {
public:
    GLWindow();
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Starts SDL's video, event and timer subsystems. Throws with SDL's message.
    void startSdl();
    // Makes the window and its context from the configuration record (see Application::create)
    // and leaves the context current. Throws with SDL's message.
    void open(const Record& config);
    bool isOpen() const { return window_ != nullptr; }
    // Deletes the renderer, the context and the window and ends SDL; the destructor does the same.
    void close();

    void drawableSize(int& w, int& h) const;
    // Window coordinates (screen units) to drawable pixels.
    void toPixels(int x, int y, double& px, double& py) const;
    // A size request in drawable pixels.
    void resize(int32_t width, int32_t height);
    void setFullscreen(bool fullscreen);
    void swap();

    gl::GLRenderer* renderer() const { return renderer_.get(); }
    // Lets the next batch of held input through (see InputPacing); false when none is held.
    bool releaseInput() { return input_ && input_->release(); }

private:
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<gl::GLRenderer> renderer_;
    std::unique_ptr<os::InputPacing> input_;
};

}  // namespace platform
