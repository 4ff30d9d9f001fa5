/*
 * Keeps a container's ordered child list in step with each child's parent link and stage pointer.
 * New children enter through addChildAt and leave through removeChildAt, so events and link
 * updates happen in one place. Listeners run in the middle of both methods and may change the
 * tree, so both check the state again after dispatching. Stage events go to a snapshot of the
 * subtree gathered before the first listener runs.
 */
#include "kestrune/platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/ScratchCopy.h"

namespace platform {

namespace {
// Parent before children, siblings from the bottom up. The shared pointers in out keep the objects
// alive while listeners run.
void collectSubtree(const std::shared_ptr<DisplayObject>& root,
                    std::vector<std::shared_ptr<DisplayObject>>& out) {
    out.push_back(root);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(root.get())) {
        for (auto& ch : c->children()) collectSubtree(ch, out);
    }
}

// An object that a listener takes out of the subtree during the loop still gets the event.
void dispatchToSubtree(const std::shared_ptr<DisplayObject>& root, const char* type) {
    std::vector<std::shared_ptr<DisplayObject>> all;
    collectSubtree(root, all);
    for (auto& o : all) {
        Event e(type, false, false);
        o->dispatchEvent(e);
    }
}
}  // namespace

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), get_numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child,
                                                                  int32_t index) {
    if (!child || child.get() == this) return child;
    if (child->parent_) {
        if (child->parent_ == this) {
            // Already a child here: a reorder without events. With 3 children addChild passes
            // index 3, which min turns into 2, the last valid place.
            setChildIndex(child, std::min(index, get_numChildren() - 1));
            return child;
        }
        child->parent_->removeChild(child);
    }
    // Clamped after the removal, since its listeners may have changed this container's child
    // count.
    index = std::clamp(index, 0, get_numChildren());
    children_.insert(children_.begin() + index, child);
    // Set before ADDED goes out, so that the event can bubble through this container.
    child->parent_ = this;
    Event added(Event::ADDED, true, false);
    child->dispatchEvent(added);
    Stage* stage = get_stage();
    // An ADDED listener may have moved the child away. The stage pointers are set first, so that
    // ADDED_TO_STAGE listeners can already use the stage.
    if (stage && child->parent_ == this) {
        child->setStageRecursive(stage);
        dispatchToSubtree(child, Event::ADDED_TO_STAGE);
    }
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(
    const std::shared_ptr<DisplayObject>& child) {
    return removeChild(child.get());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    int32_t i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int32_t index) {
    if (index < 0 || index >= get_numChildren()) return nullptr;
    std::shared_ptr<DisplayObject> child = children_[index];
    // Sent while the child is still linked, so the event bubbles through this container.
    Event removed(Event::REMOVED, true, false);
    child->dispatchEvent(removed);
    if (child->get_stage()) {
        // Goes out before the stage pointers are cleared, so listeners can still reach the stage.
        dispatchToSubtree(child, Event::REMOVED_FROM_STAGE);
        child->setStageRecursive(nullptr);
    }
    // A listener may have moved the child already.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If the child is gone from the list, parent_ is left alone, as it may already name a new
    // parent.
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
    }
    return child;
}

void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) removeChildAt(get_numChildren() - 1);
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    for (const DisplayObject* p = child; p; p = p->get_parent()) {
        if (p == this) return true;
    }
    return false;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int32_t index) const {
    if (index < 0 || index >= get_numChildren()) return nullptr;
    return children_[index];
}

int32_t DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int32_t>(i);
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int32_t index) {
    int32_t from = getChildIndex(child.get());
    if (from < 0) return;
    // The index is the final position: moving A to 2 in A B C D gives B C A D.
    index = std::clamp(index, 0, get_numChildren() - 1);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, child);
}

void DisplayObjectContainer::renderChildren(Renderer& r, const RenderState& state) {
    // A copy: render hooks may change the list.
    const ScratchCopy<std::shared_ptr<DisplayObject>> kids(children_);
    for (const auto& c : kids.list()) c->renderTree(r, state);
}

void DisplayObjectContainer::setStageRecursive(Stage* stage) {
    DisplayObject::setStageRecursive(stage);
    for (auto& c : children_) c->setStageRecursive(stage);
}

}  // namespace platform
