/*
 * Runs the display tree from its root: forwards settings to the host, routes mouse events to the
 * object hit, and broadcasts the frame event. Without a host the setters still store their values.
 * resize() leaves the stored size alone; windowResized() updates it. pressTarget_ carries state
 * from a press to its release.
 */
#include "kestrune/platform/display/Stage.h"

#include <vector>

namespace platform {

Stage::Stage(int32_t width, int32_t height, uint32_t color) : width_(width), height_(height), color_(color) {
    setStageRecursive(this);
}

double Stage::set_frameRate(double fps) {
    frameRate_ = fps;
    if (host_) host_->setFrameRate(fps);
    return fps;
}

StageDisplayState Stage::set_displayState(StageDisplayState s) {
    // Setting the current state again does not reach the host.
    if (displayState_ == s) return s;
    displayState_ = s;
    if (host_) host_->setDisplayState(s);
    return s;
}

void Stage::resize(int32_t width, int32_t height) {
    if (host_) host_->resizeWindow(width, height);
}

void Stage::windowResized(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    Event e(Event::RESIZE, false, false);
    dispatchEvent(e);
}

void Stage::routeMouseEvent(MouseEvent& event) {
    DisplayObject* hit = hitTarget(event.stageX, event.stageY, Matrix());
    // Holds the object through the dispatches below, whose handlers may remove it from the tree.
    // With no hit, the stage itself is the target.
    std::shared_ptr<Object> held = hit ? hit->weak_from_this().lock() : nullptr;
    DisplayObject& target = held ? static_cast<DisplayObject&>(*held) : *this;
    const Point local = target.globalToLocal(Point(event.stageX, event.stageY));
    event.localX = local.x;
    event.localY = local.y;
    target.dispatchEvent(event);

    if (event.type == MouseEvent::MOUSE_DOWN) {
        pressTarget_ = target.weak_from_this();
    } else if (event.type == MouseEvent::MOUSE_UP) {
        // Press on A and release on B gives no click, nor does a pressed object that has since
        // died, as lock() then yields null. The reset limits one press to one click.
        const bool same = pressTarget_.lock().get() == &target;
        pressTarget_.reset();
        if (!same) return;
        MouseEvent click(MouseEvent::CLICK, event.stageX, event.stageY);
        click.localX = event.localX;
        click.localY = event.localY;
        click.buttonDown = event.buttonDown;
        click.ctrlKey = event.ctrlKey;
        click.altKey = event.altKey;
        click.shiftKey = event.shiftKey;
        target.dispatchEvent(click);
    }
}

namespace {
void collect(const std::shared_ptr<DisplayObject>& o, std::vector<std::shared_ptr<DisplayObject>>& out) {
    out.push_back(o);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o.get())) {
        for (auto& ch : c->children()) collect(ch, out);
    }
}
}  // namespace

void Stage::broadcastEnterFrame() {
    // Reuses the last frame's list; a broadcast started by a handler gets a fresh one.
    std::vector<std::shared_ptr<DisplayObject>> all;
    all.swap(enterFrameList_);
    all.clear();
    for (auto& ch : children()) collect(ch, all);
    for (auto& o : all) {
        // Tested at the object's turn, so a listener added earlier in this broadcast already
        // counts.
        if (!o->hasEventListener(Event::ENTER_FRAME)) continue;
        if (o->get_stage() != this) continue;  // left the list during this broadcast
        Event e(Event::ENTER_FRAME, false, false);
        o->dispatchEvent(e);
    }
    // The snapshot starts at the children, so the stage gets its own event here, last.
    if (hasEventListener(Event::ENTER_FRAME)) {
        Event e(Event::ENTER_FRAME, false, false);
        dispatchEvent(e);
    }
    // Drops the references so that the kept list does not hold removed objects alive between
    // frames.
    all.clear();
    enterFrameList_.swap(all);
}

std::function<bool(int32_t)>& Stage::shouldRotateInterface() {
    // Never destroyed: the engine that set the hook clears it when it goes, which can be while
    // the program exits, after this static would have gone.
    static auto* hook = new std::function<bool(int32_t)>();
    return *hook;
}

}  // namespace platform
