#pragma once
// Takes SDL's events from its queue and turns each into the stage's events: one handler per SDL
// event type; controllers and fingers go to the state that numbers them.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kestrune/platform/display/Stage.h"

namespace platform {

class FrameLoop;
class Fingers;
class GLWindow;
class Joysticks;
struct Window;

class EventPump {
public:
    EventPump(GLWindow& window, const std::shared_ptr<Stage>& stage, FrameLoop& loop, Joysticks& joysticks,
              Fingers& fingers, std::vector<Window>& windows);

    // Waits up to timeoutMs for one event and handles it.
    void waitAndHandle(int timeoutMs);
    // Handles what is queued, until the loop is asked to end.
    void handlePending();
    void handle(const SDL_Event& e);

private:
    void onWindowEvent(const SDL_WindowEvent& e);
    void onKey(const SDL_KeyboardEvent& e);
    void onMouseButton(const SDL_MouseButtonEvent& e);
    void onMouseMotion(const SDL_MouseMotionEvent& e);
    void onMouseWheel(const SDL_MouseWheelEvent& e);
    void dispatchMouse(const char* type, double px, double py, bool buttonDown, int32_t delta = 0);

    GLWindow& window_;
    const std::shared_ptr<Stage>& stage_;
    FrameLoop& loop_;
    Joysticks& joysticks_;
    Fingers& fingers_;
    std::vector<Window>& windows_;
};

}  // namespace platform
