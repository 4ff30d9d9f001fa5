#pragma once
// A node of the retained display list: position, scale, rotation, alpha and visibility in its
// parent's space. The parent is a non-owning back pointer; the parent owns its children.
#include <memory>
#include <optional>
#include <string>

#include "kestrune/platform/display/BlendMode.h"
#include "kestrune/platform/display/Renderer.h"
#include "kestrune/platform/events/EventDispatcher.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/geom/Rectangle.h"

namespace platform {

class DisplayObjectContainer;
class Stage;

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
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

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

    // The clip: this object and its children draw, and can be hit, only inside the rectangle
    // that bounds the mask's content where the mask is. The mask itself is neither drawn nor
    // hit. One object masks at most one other; null, this object itself, or a mask that would
    // end up masking itself through others clears the mask. Returns the mask now set.
    std::shared_ptr<DisplayObject> get_mask() const { return mask_; }
    std::shared_ptr<DisplayObject> set_mask(std::shared_ptr<DisplayObject> value);
    // The object this one masks, or null.
    DisplayObject* maskedObject() const { return maskedBy_; }
    // The clip of this object's mask when this object is drawn through world: in the same space
    // as world's result. Empty when the mask has no content.
    Rectangle maskClip(const Matrix& world) const;

    // The bounds of this object's content and its children's, through m (its own transform
    // not included), or nothing when there is no content.
    std::optional<Rectangle> contentBounds(const Matrix& m) const;

    // The topmost object under the stage point (sx, sy) among this one and its descendants,
    // parentWorld being the transform of this object's parent to the stage. Invisible objects
    // and their children, masks, and whatever lies outside a mask are skipped.
    virtual DisplayObject* hitTarget(double sx, double sy, const Matrix& parentWorld);

    // Capture from the root down to the parent, the target, then (for bubbling events) back up
    // to the root. The path is fixed before the first listener runs.
    bool dispatchEvent(Event& event) override;

    // Draws this object and, for containers, its children, when visible.
    virtual void renderTree(Renderer& r, const RenderState& parent);

    const FieldTable* fieldTable() const override;

protected:
    // Hands this object's own content to the renderer.
    virtual void renderContent(Renderer& r, const RenderState& state) { r.drawOther(*this, state); }
    // Called when this object joins or leaves a stage (containers pass it on).
    virtual void setStageRecursive(Stage* stage);
    // Whether this object's own content, not its children, covers the local point.
    virtual bool hitsOwnContent(double localX, double localY) const {
        (void)localX;
        (void)localY;
        return false;
    }
    // The bounds of the object's own content in its own space, or nothing.
    virtual std::optional<Rectangle> ownBounds() const { return std::nullopt; }
    // Draws the children of a container (nothing for other objects).
    virtual void renderChildren(Renderer& r, const RenderState& state) {
        (void)r;
        (void)state;
    }
    // renderContent and renderChildren inside the mask's clip.
    void renderMasked(Renderer& r, const RenderState& state);

private:
    friend class DisplayObjectContainer;
    friend class SoftwareRenderer;  // draws a root's content without its own transform
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
    std::shared_ptr<DisplayObject> mask_;
    DisplayObject* maskedBy_ = nullptr;  // the object this one masks; it holds this one
};

}  // namespace platform
