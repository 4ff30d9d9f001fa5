#pragma once
// Base of everything an entity can show. It holds what every drawable shares (activity,
// visibility, offset, scroll factors, the relative and blit flags) and declares one drawing
// operation per render path. The point and camera handed to render and renderAtlas are the
// caller's scratch points: a graphic must not keep them.
#include <cstdint>
#include <memory>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/runtime/Object.h"

namespace kestrune {

class Entity;

class Graphic : public platform::Object {
public:
    Graphic() = default;
    ~Graphic() override = default;

    bool active = false;  // the scene calls update only while true
    double x = 0;
    double y = 0;
    double scrollX = 1;  // the camera offset is multiplied by these before it is subtracted
    double scrollY = 1;
    bool relative = true;  // drawn at the owning entity's position; false: at (0, 0)
    bool blit = false;     // true: software path (render), false: hardware path (renderAtlas)
    bool _scroll = true;
    platform::Point _point;     // scratch point of the graphic's own drawing
    Entity* _entity = nullptr;  // not owned; nothing assigns it

    virtual bool get_visible() const { return _visible; }
    virtual bool set_visible(bool value) { return _visible = value; }
    virtual double get_x() const { return x; }
    virtual double set_x(double value) { return x = value; }
    virtual double get_y() const { return y; }
    virtual double set_y(double value) { return y = value; }

    virtual void update() {}
    // Releases what a subclass holds (textures).
    virtual void destroy() {}
    // Software path: draws into target at point + (x, y) - camera * (scrollX, scrollY).
    virtual void render(const std::shared_ptr<platform::BitmapData>& target, platform::Point& point,
                        platform::Point& camera) {
        (void)target, (void)point, (void)camera;
    }
    // Hardware path: appends tiles to the batches of the given layer.
    virtual void renderAtlas(int32_t layer, platform::Point& point, platform::Point& camera) {
        (void)layer, (void)point, (void)camera;
    }
    virtual void pause() { active = false; }
    virtual void resume() { active = true; }

    const platform::FieldTable* fieldTable() const override;

protected:
    bool _visible = true;
};

}  // namespace kestrune
