#include "engine/Entity.h"

#include "engine/Graphic.h"
#include "engine/Kes.h"
#include "engine/Mask.h"
#include "engine/Scene.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Float.h"

namespace kestrune {

std::shared_ptr<Entity> Entity::_EMPTY;

void Entity::initStatics() { _EMPTY = std::make_shared<Entity>(); }

Entity::Entity(double x, double y, std::shared_ptr<Graphic> graphic, std::shared_ptr<Mask> mask)
    : storedX_(x), storedY_(y) {
    HITBOX = std::make_shared<Mask>();
    _point = Kes::point;
    _camera = Kes::point2;
    set_layer(0);
    if (graphic) set_graphic(std::move(graphic));
    if (mask) set_mask(std::move(mask));
    HITBOX->set_parent(this);
}

Entity::~Entity() {
    // Masks are shared: one that outlives its entity must not point back at it.
    if (_mask && _mask->get_parent() == this) _mask->set_parent(nullptr);
    if (HITBOX && HITBOX->get_parent() == this) HITBOX->set_parent(nullptr);
    // A long recycled chain would otherwise be released by one nested destructor per entity.
    std::shared_ptr<Entity> next = std::move(_recycleNext);
    while (next && next.use_count() == 1) next = std::move(next->_recycleNext);
}

double Entity::get_x() const { return followCamera && Kes::camera ? storedX_ + Kes::camera->x : storedX_; }
double Entity::set_x(double value) { return storedX_ = value; }
double Entity::get_y() const { return followCamera && Kes::camera ? storedY_ + Kes::camera->y : storedY_; }
double Entity::set_y(double value) { return storedY_ = value; }

void Entity::render() {
    std::shared_ptr<Graphic> g = _graphic;  // the graphic may replace itself while drawing
    if (!g || !g->get_visible()) return;
    if (g->relative) {
        _point->setTo(get_x(), get_y());
    } else {
        _point->setTo(0, 0);
    }
    const platform::Point* camera = _scene ? _scene->camera.get() : Kes::camera.get();
    if (camera) {
        _camera->copyFrom(*camera);
    } else {
        _camera->setTo(0, 0);
    }
    if (g->blit) {
        g->render(renderTarget ? renderTarget : Kes::buffer, *_point, *_camera);
    } else {
        g->renderAtlas(_layer, *_point, *_camera);
    }
}

int32_t Entity::set_layer(int32_t value) {
    if (value == _layer) return _layer;
    if (!_scene) return _layer = value;
    auto self = sharedAs<Entity>();
    _scene->removeRender(self);
    _layer = value;
    _scene->addRender(self);
    return _layer;
}

const std::string& Entity::set_type(const std::string& value) {
    if (value == _type) return _type;
    if (!_scene) return _type = value;
    auto self = sharedAs<Entity>();
    if (!_type.empty()) _scene->removeType(self);
    _type = value;
    if (!_type.empty()) _scene->addType(self);
    return _type;
}

const std::string& Entity::set_name(const std::string& value) {
    if (value == _name) return _name;
    if (!_scene) return _name = value;
    auto self = sharedAs<Entity>();
    if (!_name.empty()) _scene->unregisterName(self);
    _name = value;
    if (!_name.empty()) _scene->registerName(self);
    return _name;
}

std::shared_ptr<Graphic> Entity::set_graphic(std::shared_ptr<Graphic> value) {
    if (value != _graphic) _graphic = std::move(value);
    return _graphic;
}

std::shared_ptr<Mask> Entity::set_mask(std::shared_ptr<Mask> value) {
    if (value == _mask) return _mask;
    if (_mask) _mask->set_parent(nullptr);
    _mask = std::move(value);
    if (_mask) {
        // A mask has one parent: taking it from another entity leaves that one with its hitbox.
        Entity* previous = _mask->get_parent();
        if (previous && previous != this && previous->_mask == _mask) previous->_mask.reset();
        _mask->set_parent(this);
    }
    return _mask;
}

void Entity::setHitbox(int32_t w, int32_t h, int32_t ox, int32_t oy) {
    width = w;
    height = h;
    originX = ox;
    originY = oy;
}

void Entity::setHitboxTo(const platform::Object& o) {
    auto number = [&](const char* field) { return platform::toInt(o.getNumber(field).value_or(0)); };
    width = number("width");
    height = number("height");
    if (o.fieldKind("originX") != platform::FieldKind::Missing &&
        o.fieldKind("originY") != platform::FieldKind::Missing) {
        originX = number("originX");
        originY = number("originY");
    } else {
        originX = platform::toInt(-o.getNumber("x").value_or(0));
        originY = platform::toInt(-o.getNumber("y").value_or(0));
    }
}

void Entity::setOrigin(int32_t x, int32_t y) {
    originX = x;
    originY = y;
}

void Entity::centerOrigin() {
    originX = width / 2;  // integer division truncates toward zero: -7 gives -3
    originY = height / 2;
}

void Entity::centerGraphicInRect() {
    if (!_graphic) return;
    _graphic->x = width / 2.0;
    _graphic->y = height / 2.0;
}

const std::string& Entity::className() const {
    if (_class.empty()) _class = classNameOf(std::type_index(typeid(*this)));
    return _class;
}

std::string Entity::classNameOf(std::type_index type) {
    const platform::ClassInfo* info = platform::ClassRegistry::instance().find(type);
    return info ? info->name : std::string(type.name());
}

const platform::FieldTable* Entity::fieldTable() const {
    static const platform::FieldTable table = platform::FieldTable(Tweener::fieldTable())
                                                  .property("x", &Entity::get_x, &Entity::set_x)
                                                  .property("y", &Entity::get_y, &Entity::set_y)
                                                  .member("width", &Entity::width)
                                                  .member("height", &Entity::height)
                                                  .member("originX", &Entity::originX)
                                                  .member("originY", &Entity::originY)
                                                  .property("layer", &Entity::get_layer, &Entity::set_layer)
                                                  .member("visible", &Entity::visible)
                                                  .member("collidable", &Entity::collidable)
                                                  .member("followCamera", &Entity::followCamera)
                                                  .member("active", &Entity::active);
    return &table;
}

}  // namespace kestrune
