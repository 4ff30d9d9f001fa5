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

#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Tweener.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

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

    // Collision searches over one type's list, head (the most recently registered) first.
    // Entities that are not collidable are skipped, except by collideCircleInto; every *Into
    // appends after what the array already holds.
    // The first entity whose hitbox (or mask) at its own position overlaps the rectangle.
    virtual std::shared_ptr<Entity> collideRect(const std::string& type, double rx, double ry, double rw,
                                                double rh);
    // Of the entities containing the point, the one on the lowest layer (drawn on top).
    virtual std::shared_ptr<Entity> collidePoint(const std::string& type, double px, double py);
    // The first entity met walking the line in steps of step pixels; end, when given, receives
    // the last free point before the hit, or (x2, y2) when nothing is met. With step 1 the end
    // point itself is not tested.
    virtual std::shared_ptr<Entity> collideLine(const std::string& type, int32_t x1, int32_t y1, int32_t x2,
                                                int32_t y2, int32_t step = 1, platform::Point* end = nullptr);
    virtual void collideRectInto(const std::string& type, double rx, double ry, double rw, double rh,
                                 EntityArray& into);
    virtual void collidePointInto(const std::string& type, double px, double py, EntityArray& into);
    // Every entity of the type whose position lies strictly inside the circle.
    virtual void collideCircleInto(const std::string& type, double cx, double cy, double radius,
                                   EntityArray& into);

    // Nearest-entity searches over every entity of the type; the first found wins ties.
    virtual std::shared_ptr<Entity> nearestToRect(const std::string& type, double rx, double ry, double rw,
                                                  double rh);
    // Without hitboxes the distance runs from e's hitbox corner to each candidate's position; e
    // itself is a candidate when it has the type.
    virtual std::shared_ptr<Entity> nearestToEntity(const std::string& type, const Entity& e,
                                                    bool hitboxes = false);
    // As nearestToEntity, taking only instances of T; with hitboxes any class is taken.
    template <class T>
    std::shared_ptr<Entity> nearestToClass(const std::string& type, const Entity& e, bool hitboxes = false);
    virtual std::shared_ptr<Entity> nearestToPoint(const std::string& type, double px, double py,
                                                   bool hitboxes = false);

    // Views of the indexes.
    virtual std::shared_ptr<Entity> get_first() const { return _update.empty() ? nullptr : _update.front(); }
    // The first entity in update order that is a T (or of a subclass of T).
    template <class T>
    std::shared_ptr<T> classFirst() const;
    // Head and tail of the layer's render list, or null.
    virtual std::shared_ptr<Entity> layerFirst(int32_t layer) const;
    virtual std::shared_ptr<Entity> layerLast(int32_t layer) const;
    // The entity drawn last of all, over everything (tail of the lowest layer), or null.
    virtual std::shared_ptr<Entity> get_farthest() const;
    // The entity drawn first of all, beneath everything (head of the highest layer), or null.
    virtual std::shared_ptr<Entity> get_nearest() const;
    // The lowest / highest layer number in use, 0 when there is none.
    virtual int32_t get_layerFarthest() const { return _layerList.empty() ? 0 : _layerList.back(); }
    virtual int32_t get_layerNearest() const { return _layerList.empty() ? 0 : _layerList.front(); }
    // Collision types that have at least one entity.
    virtual int32_t get_uniqueTypes() const { return static_cast<int32_t>(_types.size()); }
    // Appends the type's entities in list order.
    virtual void getType(const std::string& type, EntityArray& into) const;
    // Appends, in update order, every entity that is a T.
    template <class T, class E>
    void getClass(std::vector<std::shared_ptr<E>>& into) const;

    static double squareRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                              double h2);
    static double squarePointRect(double px, double py, double rx, double ry, double rw, double rh);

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
    // Every nearest-entity search starts from the engine's largest number.
    static double largestNumber();
    // The nearest-entity walk without hitboxes: from (ex, ey) to each accepted candidate's position.
    template <class Accept>
    std::shared_ptr<Entity> nearestPosition(const std::string& type, double ex, double ey,
                                            Accept accept) const;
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

template <class Accept>
std::shared_ptr<Entity> Scene::nearestPosition(const std::string& type, double ex, double ey,
                                               Accept accept) const {
    auto found = _types.find(type);
    if (found == _types.end()) return nullptr;
    double best = largestNumber();
    std::shared_ptr<Entity> nearest;
    for (const auto& n : found->second) {
        if (!accept(*n)) continue;
        const double dx = ex - n->get_x(), dy = ey - n->get_y();
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            nearest = n;
        }
    }
    return nearest;
}

template <class T>
std::shared_ptr<Entity> Scene::nearestToClass(const std::string& type, const Entity& e, bool hitboxes) {
    if (hitboxes) return nearestToRect(type, e.get_x() - e.originX, e.get_y() - e.originY, e.width, e.height);
    return nearestPosition(type, e.get_x() - e.originX, e.get_y() - e.originY,
                           [](const Entity& n) { return dynamic_cast<const T*>(&n) != nullptr; });
}

template <class T>
std::shared_ptr<T> Scene::classFirst() const {
    for (const auto& e : _update) {
        if (auto t = std::dynamic_pointer_cast<T>(e)) return t;
    }
    return nullptr;
}

template <class T, class E>
void Scene::getClass(std::vector<std::shared_ptr<E>>& into) const {
    for (const auto& e : _update) {
        if (auto t = std::dynamic_pointer_cast<T>(e)) into.push_back(t);
    }
}

}  // namespace kestrune
