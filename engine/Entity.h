#pragma once
// A game object: a position, a rectangular hitbox with an origin, a render layer, a collision
// type, an optional name, an optional Graphic and an optional Mask (both owned, shared). A
// Scene owns the entities in it and indexes them by layer, type and name; the layer, type and
// name setters keep those indexes current. The scene pointer is a non-owning back reference.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "kestrune/engine/SolidType.h"
#include "kestrune/engine/Tweener.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/geom/Point.h"

namespace kestrune {

class Entity;
class Graphic;
class Mask;
class Scene;

// The scene's linked lists of entities (update order, render lists, type lists).
using EntityList = std::list<std::shared_ptr<Entity>>;
using EntityArray = std::vector<std::shared_ptr<Entity>>;

class Entity : public Tweener {
    // Read by every update and render walk of the scene: declared first, beside the base's
    // update flag, so that a walk touches few of the entity's cache lines.
protected:
    Scene* _scene = nullptr;  // set and cleared only by the scene when it applies its queues
    std::shared_ptr<Graphic> _graphic;
    int32_t _layer = 0;

private:
    double storedX_ = 0;
    double storedY_ = 0;

public:
    explicit Entity(double x = 0, double y = 0, std::shared_ptr<Graphic> graphic = nullptr,
                    std::shared_ptr<Mask> mask = nullptr);
    ~Entity() override;

    bool visible = true;        // the scene draws the entity only while true
    bool collidable = true;     // collision tests ignore the entity, and it tests nothing, while false
    bool followCamera = false;  // the stored position is relative to Kes.camera
    // Shared scratch points (Kes.point, Kes.point2) handed to the graphic; never kept by it.
    std::shared_ptr<platform::Point> _point;
    std::shared_ptr<platform::Point> _camera;
    int32_t width = 0;
    int32_t height = 0;
    int32_t originX = 0;  // the hitbox's left edge is x - originX
    int32_t originY = 0;  // its top edge is y - originY
    // Target of a software-path graphic; null means Kes.buffer.
    std::shared_ptr<platform::BitmapData> renderTarget;

    // The plain mask standing for this entity's own hitbox.
    std::shared_ptr<Mask> HITBOX;
    double _x = 0;  // the stored position saved while a collision test places the entity elsewhere
    double _y = 0;
    double _moveX = 0;  // sub-pixel remainders of moveBy
    double _moveY = 0;

    // An entity with every constructor default: the parent of masks that have none.
    static std::shared_ptr<Entity> _EMPTY;
    static void initStatics();

    // Reading gives the stored value plus Kes.camera while followCamera is true; writing
    // stores exactly the value written.
    virtual double get_x() const;
    virtual double set_x(double value);
    virtual double get_y() const;
    virtual double set_y(double value);

    // Called by the scene once the entity is in all its indexes / before it leaves them.
    virtual void added() {}
    virtual void removed() {}
    // Draws the graphic on its render path.
    virtual void render();

    // In a scene and its box (or mask) meets the Kes.width x Kes.height rectangle at the
    // scene's camera, touching edges included; false in no scene.
    virtual bool get_onCamera();
    virtual Scene* get_world() const { return _scene; }
    virtual Scene* get_scene() const { return _scene; }
    virtual double get_halfWidth() const { return width / 2.0; }
    virtual double get_halfHeight() const { return height / 2.0; }
    virtual double get_centerX() const { return get_x() - originX + width / 2.0; }
    virtual double get_centerY() const { return get_y() - originY + height / 2.0; }
    virtual double get_left() const { return get_x() - originX; }
    virtual double get_right() const { return get_x() - originX + width; }
    virtual double get_top() const { return get_y() - originY; }
    virtual double get_bottom() const { return get_y() - originY + height; }

    virtual int32_t get_layer() const { return _layer; }
    virtual int32_t set_layer(int32_t value);
    virtual const std::string& get_type() const { return _type; }
    virtual const std::string& set_type(const std::string& value);
    virtual std::shared_ptr<Mask> get_mask() const { return _mask; }
    virtual std::shared_ptr<Mask> set_mask(std::shared_ptr<Mask> value);
    virtual std::shared_ptr<Graphic> get_graphic() const { return _graphic; }
    virtual std::shared_ptr<Graphic> set_graphic(std::shared_ptr<Graphic> value);
    virtual const std::string& get_name() const { return _name; }
    virtual const std::string& set_name(const std::string& value);
    // With no graphic g becomes the graphic; a Graphiclist graphic gets g added; any other
    // graphic is replaced by a new Graphiclist of it and then g. Returns g.
    virtual std::shared_ptr<Graphic> addGraphic(std::shared_ptr<Graphic> g);

    // Collision tests. (x, y) is where this entity is imagined to be, read like its position
    // (camera included when it follows the camera); the entity is put there for the length of
    // the test only. Against other entities the hitboxes must overlap strictly, and then the
    // masks decide. collideRect and collidePoint share the scratch Kes::entity: a mask test
    // must not call them.
    virtual std::shared_ptr<Entity> collide(const std::string& type, double x, double y);
    virtual std::shared_ptr<Entity> collideTypes(const SolidType& types, double x, double y);
    virtual std::shared_ptr<Entity> collideWith(const std::shared_ptr<Entity>& e, double x, double y);
    // Edges touching the rectangle count as overlapping.
    virtual bool collideRect(double x, double y, double rx, double ry, double rw, double rh);
    // The left and top edges are inside, the right and bottom edges outside.
    virtual bool collidePoint(double x, double y, double px, double py);
    // Append every hit, in type-list order, after what into already holds.
    virtual void collideInto(const std::string& type, double x, double y, EntityArray& into);
    virtual void collideTypesInto(const std::vector<std::string>& types, double x, double y,
                                  EntityArray& into);

    virtual double distanceFrom(const Entity& e, bool hitboxes = false) const;
    virtual double distanceToPoint(double px, double py, bool hitbox = false) const;
    virtual double distanceToRect(double rx, double ry, double rw, double rh) const;

    // Moves by whole pixels, keeping the sub-pixel remainder for the next call. With a solid
    // type the horizontal axis moves first, then the vertical; an axis stops before the first
    // solid entity whose moveCollide hook answers true, and the pixels it did not move are
    // dropped. A delta that is not a finite number is ignored.
    virtual void moveBy(double dx, double dy, const std::optional<SolidType>& solid = std::nullopt,
                        bool stepwise = false);
    virtual void moveTo(double tx, double ty, const std::optional<SolidType>& solid = std::nullopt,
                        bool stepwise = false);
    // Toward the target by at most amount pixels.
    virtual void moveTowards(double tx, double ty, double amount,
                             const std::optional<SolidType>& solid = std::nullopt, bool stepwise = false);
    // Degrees, counter-clockwise on screen: 90 moves up.
    virtual void moveAtAngle(double angle, double amount,
                             const std::optional<SolidType>& solid = std::nullopt, bool stepwise = false);
    // Whether a hit with e stops the movement on that axis.
    virtual bool moveCollideX(const std::shared_ptr<Entity>& e) {
        (void)e;
        return true;
    }
    virtual bool moveCollideY(const std::shared_ptr<Entity>& e) {
        (void)e;
        return true;
    }
    // Keeps the hitbox between the bounds; when it is too wide the right (bottom) bound wins.
    virtual void clampHorizontal(double left, double right, double margin = 0);
    virtual void clampVertical(double top, double bottom, double margin = 0);

    virtual void setHitbox(int32_t width = 0, int32_t height = 0, int32_t originX = 0, int32_t originY = 0);
    // Size from o's "width" and "height"; origin from its "originX" and "originY" when it has
    // both, else from its negated "x" and "y".
    virtual void setHitboxTo(const platform::Object& o);
    virtual void setOrigin(int32_t x = 0, int32_t y = 0);
    virtual void centerOrigin();
    virtual void centerGraphicInRect();

    // The registered dotted name of the entity's class (the key of class counts and recycling).
    const std::string& className() const;
    virtual std::string toString() const { return className(); }

    // The registered dotted name of a class; an unregistered class gets its C++ type name.
    static std::string classNameOf(std::type_index type);
    template <class T>
    static std::string classNameOf() {
        return classNameOf(std::type_index(typeid(T)));
    }

    const platform::FieldTable* fieldTable() const override;

protected:
    std::string _type;
    std::string _name;
    std::shared_ptr<Entity> _recycleNext;  // next entity of a recycled chain
    std::shared_ptr<Mask> _mask;

private:
    friend class Scene;
    friend class TrialPlacement;

    // The strict overlap of this hitbox at (x, y), taken as given, with e's hitbox where e is.
    bool boxOverlaps(double x, double y, const Entity& e) const;
    // After a passed box test: the masks of the two entities decide.
    bool masksCollide(Entity& e);
    // One axis of a sweep: moves up to |pixels| whole pixels, one at a time where a solid is near.
    void sweep(bool horizontal, double pixels, const SolidType& solid);
    // Whole pixels this entity can move along an axis before its hitbox could first overlap a
    // collidable entity of the solid types (infinity when none lies ahead).
    double clearRun(bool horizontal, double sign, const SolidType& solid) const;

    // Where the entity sits in one of a scene's lists, so that leaving it costs O(1).
    struct Link {
        EntityList* list = nullptr;
        EntityList::iterator it;
    };

    mutable std::string _class;    // filled on first use: a base constructor cannot see the class
    bool inRecycleChain_ = false;  // chained in some scene's recycled entities
    Link updateLink_;
    Link renderLink_;
    Link typeLink_;
};

}  // namespace kestrune
