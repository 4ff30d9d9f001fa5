#pragma once
// A display object with children, drawn in index order (index 0 at the bottom). It owns its
// children; adding a child that has a parent moves it.
#include <memory>
#include <vector>

#include "kestrune/platform/display/DisplayObject.h"

namespace platform {

class DisplayObjectContainer : public DisplayObject {
public:
    // Adds on top. When this container is on the stage, "addedToStage" reaches the child and its
    // descendants before the call returns. Returns the child.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    // index is clamped to 0..numChildren.
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int32_t index);
    // Returns the child, or null when it is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int32_t index);
    void removeChildren();
    // True for this container itself and for every descendant.
    bool contains(const DisplayObject* child) const;
    bool contains(const std::shared_ptr<DisplayObject>& child) const { return contains(child.get()); }
    std::shared_ptr<DisplayObject> getChildAt(int32_t index) const;
    int32_t getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int32_t index);
    int32_t get_numChildren() const { return static_cast<int32_t>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

protected:
    void setStageRecursive(Stage* stage) override;
    void renderChildren(Renderer& r, const RenderState& state) override;

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace platform
