#pragma once
// The world container. A scene owns the entities in it, from the moment their queued addition
// is applied until their queued removal, and keeps them in several indexes at once: update
// order, a render list per layer, the layer numbers, a list per collision type, counts per
// class and names. add, remove and recycle only queue; updateLists applies the queues at the
// engine's fixed points of the frame. Recycled entities wait in per-class chains until create
// hands them out again.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Entity.h"
#include "engine/Tweener.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "platform/runtime/ClassRegistry.h"

namespace kestrune {

class Graphic;
class Mask;

class Scene : public Tweener {
public:
    Scene();
    ~Scene() override;

    bool visible = true;  // the engine calls render only while true
    // The camera offset in pixels; while the scene is current this very object is Kes.camera.
    std::shared_ptr<platform::Point> camera;
    std::shared_ptr<platform::Sprite> sprite;

    // Hooks: the scene becomes / stops being current, the window gains / loses focus.
    virtual void begin() {}
    virtual void end() {}
    virtual void focusGained() {}
    virtual void focusLost() {}

    virtual void showLayer(int32_t layer, bool show = true);
    // True for a layer never set with showLayer.
    virtual bool layerVisible(int32_t layer) const;
    // The order of the layer numbers: positive when b is the higher layer (a sorts after b).
    // A three-way comparison, so layers far apart (INT_MAX and INT_MIN) cannot overflow it.
    virtual int32_t layerSort(int32_t a, int32_t b) const;

    // Each active entity's tweens and update, then every active graphic's update.
    void update() override;
    // Every visible entity of every shown layer, from the highest layer number to the lowest;
    // within a layer from the head of its render list to the tail.
    virtual void render();

    // The mouse in world pixels.
    virtual int32_t get_mouseX() const;
    virtual int32_t get_mouseY() const;

    virtual std::shared_ptr<Entity> add(std::shared_ptr<Entity> e);
    virtual std::shared_ptr<Entity> remove(std::shared_ptr<Entity> e);
    // Queues every entity in the scene for removal; queued additions are not affected.
    virtual void removeAll();
    template <class List>
    void addList(const List& list) {
        for (const auto& e : list) add(e);
    }
    template <class List>
    void removeList(const List& list) {
        for (const auto& e : list) remove(e);
    }
    // A new inactive entity at (x, y) showing the graphic on the layer, queued for addition.
    virtual std::shared_ptr<Entity> addGraphic(std::shared_ptr<Graphic> graphic, int32_t layer = 0,
                                               double x = 0, double y = 0);
    // A new inactive, invisible entity at (x, y) with the mask and type, queued for addition.
    virtual std::shared_ptr<Entity> addMask(std::shared_ptr<Mask> mask, const std::string& type,
                                            int32_t x = 0, int32_t y = 0);

    // An entity of class T: the most recently recycled one, as it was when recycled (no
    // constructor runs), else a new T(args...). Queued for addition when queue is true.
    template <class T, class... Args>
    std::shared_ptr<T> create(bool queue = true, Args&&... args);
    // The same by a registered class, whose factory makes the new instance (null when the class
    // has no factory or does not make entities).
    virtual std::shared_ptr<Entity> create(const platform::ClassInfo& cls, bool queue = true);

    // Queues e for recycling (and for removal).
    virtual std::shared_ptr<Entity> recycle(std::shared_ptr<Entity> e);
    // Breaks up the recycled chain of a class and forgets it.
    virtual void clearRecycled(const std::string& className);
    template <class T>
    void clearRecycled() {
        clearRecycled(Entity::classNameOf<T>());
    }
    virtual void clearRecycledAll();

    // Reordering inside e's layer: the head is drawn first (beneath the others), the tail last.
    virtual bool bringToFront(const std::shared_ptr<Entity>& e);
    virtual bool sendToBack(const std::shared_ptr<Entity>& e);
    virtual bool bringForward(const std::shared_ptr<Entity>& e);
    virtual bool sendBackward(const std::shared_ptr<Entity>& e);
    virtual bool isAtFront(const std::shared_ptr<Entity>& e) const;
    virtual bool isAtBack(const std::shared_ptr<Entity>& e) const;

    // Applies the queues: removals, then additions (only when additions is true), then recycling.
    // Hooks that queue more during a step are served in the same step. Not to be called from
    // inside this scene's update or render.
    virtual void updateLists(bool additions = true);

    // Index maintenance, used by updateLists and by the entities' layer, type and name setters.
    // An entity is in at most one list of each index; these never link it twice.
    virtual void addUpdate(const std::shared_ptr<Entity>& e);
    virtual void removeUpdate(const std::shared_ptr<Entity>& e);
    virtual void addRender(const std::shared_ptr<Entity>& e);
    virtual void removeRender(const std::shared_ptr<Entity>& e);
    virtual void addType(const std::shared_ptr<Entity>& e);
    virtual void removeType(const std::shared_ptr<Entity>& e);
    virtual void registerName(const std::shared_ptr<Entity>& e);
    virtual void unregisterName(const std::shared_ptr<Entity>& e);

    // Reading the indexes.
    virtual int32_t get_count() const { return static_cast<int32_t>(_update.size()); }
    virtual int32_t classCount(const std::string& className) const;
    virtual int32_t typeCount(const std::string& type) const;
    virtual int32_t layerCount(int32_t layer) const;
    virtual int32_t get_layers() const { return static_cast<int32_t>(_layerList.size()); }
    // The scene's own list of the type's entities, newest first (live, not a copy), or null.
    virtual const EntityList* entitiesForType(const std::string& type) const;
    virtual std::shared_ptr<Entity> getInstance(const std::string& name) const;
    // Appends the layer's entities in render order / every entity in update order.
    virtual void getLayer(int32_t layer, std::vector<std::shared_ptr<Entity>>& into) const;
    virtual void getAll(std::vector<std::shared_ptr<Entity>>& into) const;
    // The layer numbers in use, highest first.
    const std::vector<int32_t>& get_layerList() const { return _layerList; }
    // The head of a class's recycled chain, or null.
    std::shared_ptr<Entity> recycledHead(const std::string& className) const;

protected:
    std::vector<std::shared_ptr<Entity>> _add;
    std::vector<std::shared_ptr<Entity>> _remove;
    std::vector<std::shared_ptr<Entity>> _recycle;
    EntityList _update;
    std::vector<int32_t> _layerList;
    std::unordered_map<int32_t, bool> _layerDisplay;
    // Render list per layer in use (element references stay valid across rehashing).
    std::unordered_map<int32_t, EntityList> _layers;
    std::unordered_map<std::string, int32_t> _classCount;
    std::unordered_map<std::string, EntityList> _types;
    std::unordered_map<std::string, std::shared_ptr<Entity>> _recycled;
    std::unordered_map<std::string, std::shared_ptr<Entity>> _entityNames;

private:
    // Takes the head of a class's chain, or null.
    std::shared_ptr<Entity> takeRecycled(const std::string& className);
    void insertLayer(int32_t layer);
    static void link(Entity::Link& link, EntityList& list, EntityList::iterator pos,
                     const std::shared_ptr<Entity>& e);
    static bool unlink(Entity::Link& link, EntityList& list);
};

template <class T, class... Args>
std::shared_ptr<T> Scene::create(bool queue, Args&&... args) {
    static_assert(std::is_base_of_v<Entity, T>);
    std::shared_ptr<T> e;
    const std::string key = Entity::classNameOf<T>();
    auto it = _recycled.find(key);
    if (it != _recycled.end() && std::dynamic_pointer_cast<T>(it->second)) {
        e = std::static_pointer_cast<T>(takeRecycled(key));
    } else {
        e = std::make_shared<T>(std::forward<Args>(args)...);
    }
    if (queue) add(e);
    return e;
}

}  // namespace kestrune
