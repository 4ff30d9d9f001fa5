#pragma once
// The root of the display list: the window's pixel size, its frame rate and display settings,
// the mouse position, and the "enterFrame" broadcast. Window operations (resizing, full screen)
// go through a StageHost that the application installs; a headless stage has none.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrune/platform/display/DisplayObjectContainer.h"
#include "kestrune/platform/events/MouseEvent.h"

namespace platform {

enum class StageAlign { TOP, BOTTOM, LEFT, RIGHT, TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT };
enum class StageQuality { LOW, MEDIUM, HIGH, BEST };
enum class StageScaleMode { EXACT_FIT, NO_BORDER, NO_SCALE, SHOW_ALL };
enum class StageDisplayState { NORMAL, FULL_SCREEN, FULL_SCREEN_INTERACTIVE };

class StageHost {
public:
    virtual ~StageHost() = default;
    virtual void resizeWindow(int32_t width, int32_t height) = 0;
    virtual void setDisplayState(StageDisplayState state) = 0;
    virtual void setFrameRate(double fps) = 0;
};

class Stage : public DisplayObjectContainer {
public:
    Stage(int32_t width, int32_t height, uint32_t color);

    Stage* get_stage() const override { return const_cast<Stage*>(this); }

    int32_t get_stageWidth() const { return width_; }
    int32_t get_stageHeight() const { return height_; }
    uint32_t get_color() const { return color_; }
    uint32_t set_color(uint32_t c) { return color_ = c; }
    double get_frameRate() const { return frameRate_; }
    double set_frameRate(double fps);
    StageAlign align = StageAlign::TOP_LEFT;
    StageQuality quality = StageQuality::HIGH;
    StageScaleMode scaleMode = StageScaleMode::NO_SCALE;
    StageAlign set_align(StageAlign a) { return align = a; }
    StageQuality set_quality(StageQuality q) { return quality = q; }
    StageScaleMode set_scaleMode(StageScaleMode m) { return scaleMode = m; }
    StageDisplayState get_displayState() const { return displayState_; }
    StageDisplayState set_displayState(StageDisplayState s);
    DisplayObject* focus = nullptr;  // not owned

    // Asks the window to take this size; the "resize" event follows from the window.
    void resize(int32_t width, int32_t height);

    // The mouse in stage pixels, kept by the application's input handling.
    double stageMouseX() const { return mouseX_; }
    double stageMouseY() const { return mouseY_; }
    void setMousePosition(double stageX, double stageY) {
        mouseX_ = stageX;
        mouseY_ = stageY;
    }

    // A mouse event from the window, at its stageX and stageY: it goes to the topmost object
    // under the pointer (the stage when there is none) and travels the capture, target and
    // bubbling phases, so the stage hears it last. A left-button release on the object that the
    // last left press hit is followed by a "click" there.
    void routeMouseEvent(MouseEvent& event);

    // Called by the application when the window's pixel size changed: stores the size and
    // dispatches "resize".
    void windowResized(int32_t width, int32_t height);
    // Only stores the size (no event).
    void setSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }

    // Sends "enterFrame" to every object on the display list (a snapshot taken first).
    void broadcastEnterFrame();

    void setHost(StageHost* host) { host_ = host; }
    StageHost* host() const { return host_; }

    // The orientation hook: given an orientation number, may swap the logical size.
    static std::function<bool(int32_t)>& shouldRotateInterface();

private:
    int32_t width_;
    int32_t height_;
    uint32_t color_;
    double frameRate_ = 60;
    StageDisplayState displayState_ = StageDisplayState::NORMAL;
    double mouseX_ = 0;
    double mouseY_ = 0;
    StageHost* host_ = nullptr;
    std::weak_ptr<Object> pressTarget_;  // what the last left-button press hit
    // The display list gathered by broadcastEnterFrame, kept between frames for its capacity.
    std::vector<std::shared_ptr<DisplayObject>> enterFrameList_;
};

}  // namespace platform
