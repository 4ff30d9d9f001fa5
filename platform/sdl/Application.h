#pragma once
// The native application: one SDL window with a GLES 2.0 context made from the configuration
// record, the native event loop that feeds the stage (input, resize, focus), paces frames at the
// stage frame rate, fires the loop timers, broadcasts "enterFrame", draws the display list and
// swaps. SDL and GL types stay inside the sources.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/Record.h"

namespace platform {

namespace gl {
class GLRenderer;
}

struct Window {
    int32_t width = 0;  // drawable size in pixels
    int32_t height = 0;
};

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates the window from the record's fields ("width", "height", "title", "resizable",
    // "vsync", "fps", "background", "borderless", "fullscreen", "antialiasing", "depthBuffer",
    // "stencilBuffer"). Throws with SDL's message when no window or context can be made.
    // Afterwards the GL context is current and windows() holds the window's pixel size.
    void create(const Record& config);
    // The stage that receives the window's events and whose display list is drawn.
    void addModule(std::shared_ptr<Stage> stage);
    // Runs the native loop until the window closes; returns the exit code (0). An exception
    // thrown by an event, frame or timer callback leaves the loop and propagates from here.
    int exec();
    // Ends the loop after the current frame (at once when the loop has not started).
    void quit();

    // Closes the window and its context and ends SDL in every application there is, for a
    // program that is ending: a message shown from another process afterwards must not share
    // their display connection.
    static void closeWindows();

    const std::vector<Window>& windows() const { return windows_; }
    // The display-list renderer; null before create.
    gl::GLRenderer* renderer() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::vector<Window> windows_;
};

// Shows the fatal-error box titled "Error" (on standard error when there is no display, or when
// KESTRUNE_NO_MESSAGEBOX is set).
void showFatalError(const std::string& message);

}  // namespace platform
