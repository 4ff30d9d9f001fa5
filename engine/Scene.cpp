/*
 * Keeps a game world's entities in step across several indexes and drives their update, drawing
 * and spatial searches. An entity enters and leaves through queues: add, remove and recycle only
 * push, and updateLists moves it between the update list, its layer's render list, its type list
 * and the name map. Each entity carries one link per list (the list's address plus an iterator),
 * so it can be taken out without a search and is never put in twice. Render lists and type lists
 * are dropped as soon as they empty, and many readers rely on that. The collision and
 * nearest-entity searches walk only the list of the type asked for, so an entity without a type is
 * never found by them.
 */
#include "kestrune/engine/Scene.h"

#include <algorithm>
#include <cmath>

#include "kestrune/engine/Graphic.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Mask.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune {

// get_mouseX and get_mouseY read camera without a null check, so it has to exist from construction
// on.
Scene::Scene() : camera(std::make_shared<platform::Point>()), sprite(std::make_shared<platform::Sprite>()) {}

Scene::~Scene() {
    // Entities may outlive the scene (something else holds them): leave none pointing into it.
    for (auto& e : _update) {
        // An entity reached here may already point to another scene; only a pointer to this one is
        // cleared.
        if (e->_scene == this) e->_scene = nullptr;
        // The lists die with the scene. A link left set would hold a dead address, and since
        // addUpdate, addRender and addType return early on a non-null list, the entity could not
        // be linked into another scene either.
        e->updateLink_.list = nullptr;
        e->renderLink_.list = nullptr;
        e->typeLink_.list = nullptr;
    }
    // Also resets the chain flag of recycled entities that something else still holds; with the
    // flag left set, updateLists of another scene would refuse to chain them.
    clearRecycledAll();
}

void Scene::showLayer(int32_t layer, bool show) { _layerDisplay[layer] = show; }

bool Scene::layerVisible(int32_t layer) const {
    auto it = _layerDisplay.find(layer);
    return it == _layerDisplay.end() || it->second;
}

// Example: layerSort(5, 10) is 1, so 5 sorts after 10; layerSort(10, 5) is -1 and equal layers
// give 0. That is what puts the highest layer at the front of _layerList.
int32_t Scene::layerSort(int32_t a, int32_t b) const { return (b > a) - (b < a); }

void Scene::update() {
    // The list changes only in updateLists, which the engine runs outside this walk, so its
    // entities stay alive through it: no reference is taken per entity.
    for (auto it = _update.begin(); it != _update.end();) {
        Entity* e = it->get();
        // Advanced before any entity code runs, so the walk no longer depends on the current node.
        ++it;
        if (e->active) {
            if (e->get_hasTween()) e->updateTweens();
            e->update();
        }
        // Read after the entity's own update, so a graphic swapped in there is the one updated.
        // The graphic has its own active flag: an inactive entity, such as one made by addGraphic,
        // still has its graphic updated. The local reference keeps the graphic alive if its update
        // makes the entity drop it.
        std::shared_ptr<Graphic> g = e->get_graphic();
        if (g && g->active) g->update();
    }
}

void Scene::render() {
    // The tile batches are started and flushed in both render modes: a hardware-path graphic
    // can exist in BUFFER mode too (an atlas region source), and its tiles must neither pile up
    // unflushed nor go to a scene that is not drawing.
    graphics::atlas::AtlasData::startScene(*this);
    for (size_t i = 0; i < _layerList.size(); ++i) {
        int32_t layer = _layerList[i];
        if (!layerVisible(layer)) continue;
        auto found = _layers.find(layer);
        if (found == _layers.end()) continue;
        EntityList& list = found->second;
        // Moving an entity to another layer or to an end of this one keeps it alive (the lists
        // hold it), so the walk takes no reference per entity.
        for (auto it = list.begin(); it != list.end();) {
            Entity* e = it->get();
            // Advanced first because render may move e to another list or position, after which
            // e's node no longer leads to the next entity of this walk.
            ++it;
            if (e->visible) e->render();
        }
    }
    graphics::atlas::AtlasData::set_active(nullptr);
}

// The sum is converted, not each term, so a fractional camera offset counts before the result
// becomes an Int.
int32_t Scene::get_mouseX() const { return platform::toInt(Kes::screen->get_mouseX() + camera->x); }
int32_t Scene::get_mouseY() const { return platform::toInt(Kes::screen->get_mouseY() + camera->y); }

std::shared_ptr<Entity> Scene::add(std::shared_ptr<Entity> e) {
    // No duplicate check here: the second copy of an entity queued twice is skipped in
    // updateLists, which finds _scene already set. Null is ignored and handed back.
    if (e) _add.push_back(e);
    return e;
}

std::shared_ptr<Entity> Scene::remove(std::shared_ptr<Entity> e) {
    if (e) _remove.push_back(e);
    return e;
}

void Scene::removeAll() {
    // Pushes straight to the queue, so an override of remove is not called for these entities.
    for (auto& e : _update) _remove.push_back(e);
}

std::shared_ptr<Entity> Scene::addGraphic(std::shared_ptr<Graphic> graphic, int32_t layer, double x,
                                          double y) {
    auto e = std::make_shared<Entity>(x, y, std::move(graphic));
    e->set_layer(layer);
    // Only the entity's own tweens and update are switched off; it is still drawn, and its graphic
    // is still updated.
    e->active = false;
    return add(e);
}

std::shared_ptr<Entity> Scene::addMask(std::shared_ptr<Mask> mask, const std::string& type, int32_t x,
                                       int32_t y) {
    auto e = std::make_shared<Entity>(x, y, nullptr, std::move(mask));
    if (!type.empty()) e->set_type(type);
    e->visible = false;
    e->active = false;
    return add(e);
}

std::shared_ptr<Entity> Scene::create(const platform::ClassInfo& cls, bool queue) {
    // The chain is looked up by cls.name but filled under className() in updateLists, so a class
    // is reused only when the two strings are equal.
    std::shared_ptr<Entity> e = takeRecycled(cls.name);
    if (!e) {
        if (!cls.create) return nullptr;
        e = std::dynamic_pointer_cast<Entity>(cls.create());
        if (!e) return nullptr;
    }
    if (queue) add(e);
    return e;
}

// Both queues are needed: the removal takes e out of the scene, and only an entity without a scene
// is chained. For an e still waiting in _add, the removal cancels that addition and the same
// updateLists call can chain it.
std::shared_ptr<Entity> Scene::recycle(std::shared_ptr<Entity> e) {
    if (!e) return e;
    _recycle.push_back(e);
    return remove(e);
}

// Last in, first out: after A and then B are recycled the chain is B, A, so the first call returns
// B and the next A. The next pointer and the flag are both reset, otherwise the entity would drag
// the rest of the chain along and could not be recycled again.
std::shared_ptr<Entity> Scene::takeRecycled(const std::string& className) {
    auto it = _recycled.find(className);
    if (it == _recycled.end() || !it->second) return nullptr;
    std::shared_ptr<Entity> e = it->second;
    it->second = std::move(e->_recycleNext);  // the entry stays, possibly empty
    e->_recycleNext = nullptr;
    e->inRecycleChain_ = false;
    return e;
}

std::shared_ptr<Entity> Scene::recycledHead(const std::string& className) const {
    auto it = _recycled.find(className);
    return it == _recycled.end() ? nullptr : it->second;
}

void Scene::clearRecycled(const std::string& className) {
    auto it = _recycled.find(className);
    if (it == _recycled.end()) return;
    // The chain is detached and its entry erased before any entity is released, so code run by an
    // entity's destruction no longer finds it in the map.
    std::shared_ptr<Entity> e = std::move(it->second);
    _recycled.erase(it);
    while (e) {
        e->inRecycleChain_ = false;
        // Each next pointer is moved out before the entity holding it is released. Entities
        // therefore go one at a time, and a long chain does not destroy itself through nested
        // destructors.
        e = std::move(e->_recycleNext);
    }
}

void Scene::clearRecycledAll() {
    // By key: a chain emptied by create keeps its entry with no head to ask for its class.
    std::vector<std::string> keys;
    // clearRecycled erases from the map, which would invalidate an iterator walking it; hence the
    // copy of the keys.
    keys.reserve(_recycled.size());
    for (auto& [key, head] : _recycled) keys.push_back(key);
    for (auto& key : keys) clearRecycled(key);
}

bool Scene::bringToFront(const std::shared_ptr<Entity>& e) {
    if (!e || e->_scene != this) return false;
    auto found = _layers.find(e->_layer);
    // The link must point to this very list before its iterator may be used in the splice.
    // Splicing moves the node without invalidating iterators, so renderLink_ stays correct. The
    // result true says that e belongs to this scene, even if it is in no render list and nothing
    // moved.
    if (found != _layers.end() && e->renderLink_.list == &found->second) {
        found->second.splice(found->second.begin(), found->second, e->renderLink_.it);
    }
    return true;
}

bool Scene::sendToBack(const std::shared_ptr<Entity>& e) {
    if (!e || e->_scene != this) return false;
    auto found = _layers.find(e->_layer);
    if (found != _layers.end() && e->renderLink_.list == &found->second) {
        found->second.splice(found->second.end(), found->second, e->renderLink_.it);
    }
    return true;
}

bool Scene::bringForward(const std::shared_ptr<Entity>& e) { return e && e->_scene == this; }
bool Scene::sendBackward(const std::shared_ptr<Entity>& e) { return e && e->_scene == this; }

bool Scene::isAtFront(const std::shared_ptr<Entity>& e) const {
    if (!e) return false;
    auto found = _layers.find(e->_layer);
    // front() needs no empty check: removeRender erases a layer's list along with its last entity.
    // The same holds for back() in isAtBack.
    return found != _layers.end() && found->second.front() == e;
}

bool Scene::isAtBack(const std::shared_ptr<Entity>& e) const {
    if (!e) return false;
    auto found = _layers.find(e->_layer);
    return found != _layers.end() && found->second.back() == e;
}

void Scene::updateLists(bool additions) {
    // Each walk goes by index and reads the size again before every element: a hook may queue
    // more (and grow the vector) while it runs.
    if (!_remove.empty()) {
        for (size_t i = 0; i < _remove.size(); ++i) {
            // A copy, not a reference: a hook that queues more can reallocate the vector, and the
            // indexes are about to drop their own references to e.
            std::shared_ptr<Entity> e = _remove[i];
            // Not in a scene: the removal cancels a pending addition instead. A second removal of
            // the same entity also lands here, finds nothing queued and has no effect.
            if (!e->_scene) {
                auto queued = std::find(_add.begin(), _add.end(), e);
                if (queued != _add.end()) _add.erase(queued);
                continue;
            }
            if (e->_scene != this) continue;
            // The hook runs while the entity still has its scene and is still in the indexes; only
            // afterwards is it detached.
            e->removed();
            e->_scene = nullptr;
            removeUpdate(e);
            removeRender(e);
            if (!e->_type.empty()) removeType(e);
            if (!e->_name.empty()) unregisterName(e);
            if (e->autoClear && e->get_hasTween()) e->clearTweens();
        }
        _remove.clear();
    }

    // With additions false the queue is left as it is and waits for a later call.
    if (additions && !_add.empty()) {
        for (size_t i = 0; i < _add.size(); ++i) {
            std::shared_ptr<Entity> e = _add[i];
            // Skips duplicates as well as entities that already belong to a scene, this one or
            // another.
            if (e->_scene) continue;
            e->_scene = this;
            addUpdate(e);
            addRender(e);
            if (!e->_type.empty()) addType(e);
            if (!e->_name.empty()) registerName(e);
            // Runs last, so the hook finds the entity already registered in the indexes. A remove
            // called from it stays queued until the next updateLists, because the removal step is
            // over.
            e->added();
        }
        _add.clear();
    }

    if (!_recycle.empty()) {
        std::vector<std::shared_ptr<Entity>> later;
        for (size_t i = 0; i < _recycle.size(); ++i) {
            std::shared_ptr<Entity> e = _recycle[i];
            if (e->_scene == this && std::find(_remove.begin(), _remove.end(), e) != _remove.end()) {
                // Recycled from an added hook: its removal runs in the next call, and so must this.
                later.push_back(e);
                continue;
            }
            // The chain flag, not a null _recycleNext (the tail of every chain has one), tells
            // an entity already chained: linking it twice would loop the chain.
            if (e->_scene || e->inRecycleChain_) continue;
            std::shared_ptr<Entity>& head = _recycled[e->className()];
            e->_recycleNext = head;
            head = e;
            e->inRecycleChain_ = true;
        }
        _recycle = std::move(later);
    }
}

// Records where the entity sits, so that unlink can erase it directly. The stored address requires
// lists that do not move: _update is a member, the others are map values, which keep their address
// on rehashing.
void Scene::link(Entity::Link& link, EntityList& list, EntityList::iterator pos,
                 const std::shared_ptr<Entity>& e) {
    link.it = list.insert(pos, e);
    link.list = &list;
}

// False means the entity is not in this list, and callers then leave counts and maps alone. The
// caller must hold its own reference to the entity: the erase drops the list's one, and link,
// which lives inside the entity, is written afterwards.
bool Scene::unlink(Entity::Link& link, EntityList& list) {
    if (link.list != &list) return false;
    list.erase(link.it);
    link.list = nullptr;
    return true;
}

void Scene::addUpdate(const std::shared_ptr<Entity>& e) {
    if (e->updateLink_.list) return;
    link(e->updateLink_, _update, _update.end(), e);
    _classCount[e->className()] += 1;
}

void Scene::removeUpdate(const std::shared_ptr<Entity>& e) {
    // The count drops only when the entity really was in the list, so repeated removals cannot
    // push it below the true number. An entry that reaches 0 stays in the map.
    if (unlink(e->updateLink_, _update)) _classCount[e->className()] -= 1;
}

// Appends at the tail, so a newcomer is drawn over the entities already on its layer. The first
// entity of a layer creates the list and the layer number together; removeRender takes both away
// with the last one.
void Scene::addRender(const std::shared_ptr<Entity>& e) {
    if (e->renderLink_.list) return;
    auto found = _layers.find(e->_layer);
    if (found == _layers.end()) {
        found = _layers.emplace(e->_layer, EntityList{}).first;
        insertLayer(e->_layer);
    }
    link(e->renderLink_, found->second, found->second.end(), e);
}

void Scene::removeRender(const std::shared_ptr<Entity>& e) {
    // Looks up the list by the entity's current layer, so a layer change must remove first, then
    // set the new number, then add. removeType depends on the old type in the same way.
    auto found = _layers.find(e->_layer);
    if (found == _layers.end() || !unlink(e->renderLink_, found->second)) return;
    if (!found->second.empty()) return;
    auto number = std::find(_layerList.begin(), _layerList.end(), e->_layer);
    if (number != _layerList.end()) _layerList.erase(number);
    _layers.erase(found);
}

void Scene::insertLayer(int32_t layer) {
    if (_layerList.empty()) {
        _layerList.push_back(layer);
        return;
    }
    Kes::insertSortedKey(_layerList, layer, [this](int32_t a, int32_t b) { return layerSort(a, b); });
}

void Scene::addType(const std::shared_ptr<Entity>& e) {
    if (e->typeLink_.list) return;
    EntityList& list = _types[e->_type];
    // Inserted at the head: searches that stop at the first match therefore prefer the newest
    // entity.
    link(e->typeLink_, list, list.begin(), e);
}

void Scene::removeType(const std::shared_ptr<Entity>& e) {
    auto found = _types.find(e->_type);
    if (found == _types.end() || !unlink(e->typeLink_, found->second)) return;
    // Keeping no empty lists lets get_uniqueTypes return the map's size, and lets collideLine
    // treat a missing entry as nothing to hit.
    if (found->second.empty()) _types.erase(found);
}

// A name leads to one entity: registering a second under the same name replaces the first in
// lookups. The map holds a reference of its own, which keeps the entity alive until the name is
// erased or the scene dies.
void Scene::registerName(const std::shared_ptr<Entity>& e) { _entityNames[e->_name] = e; }
void Scene::unregisterName(const std::shared_ptr<Entity>& e) { _entityNames.erase(e->_name); }

// Entities count under their own className alone, not under a base class, unlike classFirst and
// getClass, which also accept subclasses.
int32_t Scene::classCount(const std::string& className) const {
    auto found = _classCount.find(className);
    return found == _classCount.end() ? 0 : found->second;
}

int32_t Scene::typeCount(const std::string& type) const {
    auto found = _types.find(type);
    return found == _types.end() ? 0 : static_cast<int32_t>(found->second.size());
}

int32_t Scene::layerCount(int32_t layer) const {
    auto found = _layers.find(layer);
    return found == _layers.end() ? 0 : static_cast<int32_t>(found->second.size());
}

// The pointer is good only while the type has entities, since removeType erases the list with the
// last one. Do not keep it across updateLists or a type change; getType gives a copy instead.
const EntityList* Scene::entitiesForType(const std::string& type) const {
    auto found = _types.find(type);
    return found == _types.end() ? nullptr : &found->second;
}

std::shared_ptr<Entity> Scene::getInstance(const std::string& name) const {
    auto found = _entityNames.find(name);
    return found == _entityNames.end() ? nullptr : found->second;
}

void Scene::getLayer(int32_t layer, std::vector<std::shared_ptr<Entity>>& into) const {
    auto found = _layers.find(layer);
    if (found == _layers.end()) return;
    into.insert(into.end(), found->second.begin(), found->second.end());
}

// The copies hold references of their own, so the caller may change the scene while walking them.
void Scene::getAll(std::vector<std::shared_ptr<Entity>>& into) const {
    into.insert(into.end(), _update.begin(), _update.end());
}

double Scene::largestNumber() { return Kes::get_NUMBER_MAX_VALUE(); }

std::shared_ptr<Entity> Scene::collideRect(const std::string& type, double rx, double ry, double rw,
                                           double rh) {
    auto found = _types.find(type);
    if (found == _types.end()) return nullptr;
    for (const auto& e : found->second) {
        if (e->collidable && e->collideRect(e->get_x(), e->get_y(), rx, ry, rw, rh)) return e;
    }
    return nullptr;
}

void Scene::collideRectInto(const std::string& type, double rx, double ry, double rw, double rh,
                            EntityArray& into) {
    auto found = _types.find(type);
    if (found == _types.end()) return;
    for (const auto& e : found->second) {
        if (e->collidable && e->collideRect(e->get_x(), e->get_y(), rx, ry, rw, rh)) into.push_back(e);
    }
}

std::shared_ptr<Entity> Scene::collidePoint(const std::string& type, double px, double py) {
    auto found = _types.find(type);
    if (found == _types.end()) return nullptr;
    std::shared_ptr<Entity> top;
    for (const auto& e : found->second) {
        if (!e->collidable || !e->collidePoint(e->get_x(), e->get_y(), px, py)) continue;
        // Strictly lower, so on equal layers the first in the list, the newest, is kept. With hits
        // on layers 5, 2 and 2 in list order, the second one is returned.
        if (!top || e->_layer < top->_layer) top = e;
    }
    return top;
}

void Scene::collidePointInto(const std::string& type, double px, double py, EntityArray& into) {
    auto found = _types.find(type);
    if (found == _types.end()) return;
    for (const auto& e : found->second) {
        if (e->collidable && e->collidePoint(e->get_x(), e->get_y(), px, py)) into.push_back(e);
    }
}

void Scene::collideCircleInto(const std::string& type, double cx, double cy, double radius,
                              EntityArray& into) {
    auto found = _types.find(type);
    if (found == _types.end()) return;
    const double r2 = radius * radius;
    for (const auto& e : found->second) {
        const double dx = e->get_x() - cx, dy = e->get_y() - cy;
        // Compares squares to avoid a root, and uses the entity's position, not its hitbox. At
        // radius 5 an entity offset by (3, 4) gives 25 > 25 and is left out; radius 0 finds
        // nothing.
        if (r2 > dx * dx + dy * dy) into.push_back(e);
    }
}

std::shared_ptr<Entity> Scene::collideLine(const std::string& type, int32_t x1, int32_t y1, int32_t x2,
                                           int32_t y2, int32_t step, platform::Point* end) {
    // Nothing of the type can be met anywhere on the line.
    if (_types.find(type) == _types.end()) {
        if (end) end->setTo(x2, y2);
        return nullptr;
    }
    if (step < 1) step = 1;
    // In doubles: the differences of two Ints may not fit an Int.
    const double ddx = static_cast<double>(x2) - x1, ddy = static_cast<double>(y2) - y1;
    // Shorter than one step. Without end only the start point is tested; with end the line is
    // walked again in single steps. That recursion stops, because whole-number points less than 1
    // apart are the same point, which is handled first.
    if (std::sqrt(ddx * ddx + ddy * ddy) < step) {
        if (end) {
            if (x1 == x2 && y1 == y2) {
                end->setTo(x2, y2);
                return collidePoint(type, x2, y2);
            }
            return collideLine(type, x1, y1, x2, y2, 1, end);
        }
        return collidePoint(type, x1, y1);
    }
    const double dx = std::fabs(ddx), dy = std::fabs(ddy);
    double sx = x2 > x1 ? step : -step;
    double sy = y2 > y1 ? step : -step;
    double x = x1, y = y1;
    // Captures by reference on purpose: x, y, sx and sy must have their values at the moment of
    // the hit, after the scaling below. With a larger step it goes back one step and walks on by
    // single pixels to narrow the hit down: for steps of (2, 1) and a hit at (6, 3) the second
    // walk starts at (4, 2).
    auto hit = [&](const std::shared_ptr<Entity>& e) -> std::shared_ptr<Entity> {
        if (!end) return e;
        if (step < 2) {
            end->setTo(x - sx, y - sy);
            return e;
        }
        return collideLine(type, platform::toInt(x - sx), platform::toInt(y - sy), x2, y2, 1, end);
    };
    // The longer axis advances by a full step and the other in proportion. From (0, 0) to (10, 5)
    // with step 2, sy becomes 2 * 5 / 10 = 1, and (0, 0), (2, 1) up to (8, 4) are tested.
    if (dx > dy) {
        sy *= dy / dx;
        while (sx > 0 ? x < x2 : x > x2) {
            if (auto e = collidePoint(type, x, y)) return hit(e);
            x += sx;
            y += sy;
        }
    } else {
        // dy cannot be 0 here: it is at least dx, and the line is at least one step long. On a
        // vertical line dx / dy is 0, which cancels the -step that sx started with.
        sx *= dx / dy;
        while (sy > 0 ? y < y2 : y > y2) {
            if (auto e = collidePoint(type, x, y)) return hit(e);
            x += sx;
            y += sy;
        }
    }
    // Steps above 1 can jump past the end, so it is tested separately. Over 10 pixels with step 3
    // the walk tests 0, 3, 6 and 9 and leaves x at 12; x - sx is then 9, the last point tested.
    if (step > 1) {
        if (!end) return collidePoint(type, x2, y2);
        if (collidePoint(type, x2, y2)) {
            return collideLine(type, platform::toInt(x - sx), platform::toInt(y - sy), x2, y2, 1, end);
        }
    }
    if (end) end->setTo(x2, y2);
    return nullptr;
}

std::shared_ptr<Entity> Scene::nearestToRect(const std::string& type, double rx, double ry, double rw,
                                             double rh) {
    auto found = _types.find(type);
    if (found == _types.end()) return nullptr;
    double best = largestNumber();
    std::shared_ptr<Entity> nearest;
    for (const auto& n : found->second) {
        // A hitbox starts at the position minus the origin. Overlapping hitboxes all give 0, so
        // among them the first in the list is returned.
        const double d = squareRects(rx, ry, rw, rh, n->get_x() - n->originX, n->get_y() - n->originY,
                                     n->width, n->height);
        if (d < best) {
            best = d;
            nearest = n;
        }
    }
    return nearest;
}

std::shared_ptr<Entity> Scene::nearestToEntity(const std::string& type, const Entity& e, bool hitboxes) {
    // e is not excluded: when it has the searched type its distance to itself is 0, so either e or
    // an entity overlapping it is returned.
    if (hitboxes) return nearestToRect(type, e.get_x() - e.originX, e.get_y() - e.originY, e.width, e.height);
    return nearestPosition(type, e.get_x() - e.originX, e.get_y() - e.originY,
                           [](const Entity&) { return true; });
}

std::shared_ptr<Entity> Scene::nearestToPoint(const std::string& type, double px, double py, bool hitboxes) {
    if (!hitboxes) return nearestPosition(type, px, py, [](const Entity&) { return true; });
    auto found = _types.find(type);
    if (found == _types.end()) return nullptr;
    double best = largestNumber();
    std::shared_ptr<Entity> nearest;
    for (const auto& n : found->second) {
        const double d =
            squarePointRect(px, py, n->get_x() - n->originX, n->get_y() - n->originY, n->width, n->height);
        if (d < best) {
            best = d;
            nearest = n;
        }
    }
    return nearest;
}

std::shared_ptr<Entity> Scene::layerFirst(int32_t layer) const {
    auto found = _layers.find(layer);
    return found == _layers.end() || found->second.empty() ? nullptr : found->second.front();
}

std::shared_ptr<Entity> Scene::layerLast(int32_t layer) const {
    auto found = _layers.find(layer);
    return found == _layers.end() || found->second.empty() ? nullptr : found->second.back();
}

std::shared_ptr<Entity> Scene::get_farthest() const {
    // The number and its list are created and erased together, so a number found in _layerList has
    // a list with at least one entity.
    return _layerList.empty() ? nullptr : layerLast(_layerList.back());
}

std::shared_ptr<Entity> Scene::get_nearest() const {
    return _layerList.empty() ? nullptr : layerFirst(_layerList.front());
}

void Scene::getType(const std::string& type, EntityArray& into) const {
    auto found = _types.find(type);
    if (found == _types.end()) return;
    into.insert(into.end(), found->second.begin(), found->second.end());
}

// Squared distance, enough for comparing and cheaper than a root; edges count as inside and give
// 0. Beside the rectangle one axis matters, otherwise the nearest corner: point (13, 14) against a
// 10 by 10 rectangle at (0, 0) is measured from (10, 10), giving 9 + 16 = 25.
double Scene::squarePointRect(double px, double py, double rx, double ry, double rw, double rh) {
    auto sq = [](double v) { return v * v; };
    if (px >= rx && px <= rx + rw) {
        if (py >= ry && py <= ry + rh) return 0;
        return py > ry ? sq(py - (ry + rh)) : sq(ry - py);
    }
    if (py >= ry && py <= ry + rh) return px > rx ? sq(px - (rx + rw)) : sq(rx - px);
    const double cx = px > rx ? rx + rw : rx, cy = py > ry ? ry + rh : ry;
    return sq(px - cx) + sq(py - cy);
}

// Squared gap between two rectangles: 0 on overlap, one axis when their spans overlap on the
// other, else corner to corner. The overlap tests are strict, yet touching edges still give 0,
// because the gap computed is 0. Example: 10 by 10 at (0, 0) and 5 by 5 at (13, 14) reach the last
// line with (10 - 13) and (10 - 14), giving 25.
double Scene::squareRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                          double h2) {
    auto sq = [](double v) { return v * v; };
    if (x1 < x2 + w2 && x2 < x1 + w1) {
        if (y1 < y2 + h2 && y2 < y1 + h1) return 0;
        return y1 > y2 ? sq(y1 - (y2 + h2)) : sq(y2 - (y1 + h1));
    }
    if (y1 < y2 + h2 && y2 < y1 + h1) return x1 > x2 ? sq(x1 - (x2 + w2)) : sq(x2 - (x1 + w1));
    if (x1 > x2) {
        return y1 > y2 ? sq(x1 - (x2 + w2)) + sq(y1 - (y2 + h2)) : sq(x1 - (x2 + w2)) + sq(y1 + h1 - y2);
    }
    return y1 > y2 ? sq(x1 + w1 - x2) + sq(y1 - (y2 + h2)) : sq(x1 + w1 - x2) + sq(y1 + h1 - y2);
}

}  // namespace kestrune
