#include "platform/display/DisplayObject.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace platform {

Stage* DisplayObject::get_stage() const { return stage_; }

Matrix DisplayObject::localMatrix() const {
    Matrix m;
    m.createBox(scaleX, scaleY, rotation * std::numbers::pi / 180.0, x, y);
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->localMatrix());
    return m;
}

Point DisplayObject::localToGlobal(const Point& p) const { return concatenatedMatrix().transformPoint(p); }

Point DisplayObject::globalToLocal(const Point& p) const {
    Matrix m = concatenatedMatrix();
    m.invert();
    return m.transformPoint(p);
}

double DisplayObject::get_mouseX() const {
    Stage* s = get_stage();
    if (!s) return 0;
    return globalToLocal(Point(s->stageMouseX(), s->stageMouseY())).x;
}

double DisplayObject::get_mouseY() const {
    Stage* s = get_stage();
    if (!s) return 0;
    return globalToLocal(Point(s->stageMouseX(), s->stageMouseY())).y;
}

bool DisplayObject::dispatchEvent(Event& event) {
    auto keepAlive = weak_from_this().lock();
    event.target = this;
    event.eventPhase = Event::Phase::AtTarget;
    invokeListeners(event);
    if (event.bubbles && !event.propagationStopped()) {
        std::vector<std::shared_ptr<Object>> chain;
        for (DisplayObject* p = parent_; p; p = p->parent_) chain.push_back(p->weak_from_this().lock());
        event.eventPhase = Event::Phase::Bubbling;
        for (auto& o : chain) {
            if (!o) continue;
            static_cast<DisplayObject&>(*o).invokeListeners(event);
            if (event.propagationStopped()) break;
        }
    }
    return !event.isDefaultPrevented();
}

void DisplayObject::renderTree(Renderer& r, const RenderState& parent) {
    if (!visible) return;
    RenderState state;
    state.world = localMatrix();
    state.world.concat(parent.world);
    state.alpha = parent.alpha * alpha;
    renderContent(r, state);
}

void DisplayObject::setStageRecursive(Stage* stage) { stage_ = stage; }

const FieldTable* DisplayObject::fieldTable() const {
    static const FieldTable table = FieldTable()
                                        .member("x", &DisplayObject::x)
                                        .member("y", &DisplayObject::y)
                                        .member("scaleX", &DisplayObject::scaleX)
                                        .member("scaleY", &DisplayObject::scaleY)
                                        .member("rotation", &DisplayObject::rotation)
                                        .member("alpha", &DisplayObject::alpha)
                                        .member("visible", &DisplayObject::visible);
    return &table;
}

}  // namespace platform
