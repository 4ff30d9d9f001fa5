#pragma once
// A node of the retained display list: position, scale, rotation, alpha and visibility in its
// parent's space. The parent is a non-owning back pointer; the parent owns its children.
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/display/Renderer.h"

namespace platform {

class DisplayObjectContainer;
class Stage;

enum class BlendMode { NORMAL, ADD, MULTIPLY, SCREEN, SUBTRACT, DIFFERENCE, INVERT, ALPHA, ERASE, LAYER,
                       LIGHTEN, DARKEN, OVERLAY, HARDLIGHT };

class DisplayObject : public EventDispatcher {
public:
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;  // degrees, clockwise on screen
    double alpha = 1;
    bool visible = true;
    BlendMode blendMode = BlendMode::NORMAL;
    std::string name;

    DisplayObject() = default;
    ~DisplayObject() override = default;

    DisplayObjectContainer* get_parent() const { return parent_; }
    // The stage this object is on, or null.
    virtual Stage* get_stage() const;

    // The transform from this object's space to its parent's.
    Matrix localMatrix() const;
    // The transform from this object's space to the stage's.
    Matrix concatenatedMatrix() const;

    // The stage mouse position in this object's space.
    double get_mouseX() const;
    double get_mouseY() const;

    Point localToGlobal(const Point& p) const;
    Point globalToLocal(const Point& p) const;

    // Bubbling events go up the parent chain after the target.
    bool dispatchEvent(Event& event) override;

    // Draws this object and, for containers, its children, when visible.
    virtual void renderTree(Renderer& r, const RenderState& parent);

    const FieldTable* fieldTable() const override;

protected:
    // Hands this object's own content to the renderer.
    virtual void renderContent(Renderer& r, const RenderState& state) { r.drawOther(*this, state); }
    // Called when this object joins or leaves a stage (containers pass it on).
    virtual void setStageRecursive(Stage* stage);

private:
    friend class DisplayObjectContainer;
    friend class SoftwareRenderer;  // draws a root's content without its own transform
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
};

}  // namespace platform
