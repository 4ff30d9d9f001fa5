#pragma once
// A graphic made of an ordered list of child graphics (shared) drawn together, later children
// on top, offset by the list's position and with its scroll factors applied to the camera. All
// children use one render path, fixed by the first child added to the empty list.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kestrune/engine/Graphic.h"

namespace kestrune::graphics {

class Graphiclist : public Graphic {
public:
    explicit Graphiclist(const std::vector<std::shared_ptr<Graphic>>& graphic = {});

    std::vector<std::shared_ptr<Graphic>> _graphics;
    std::vector<std::shared_ptr<Graphic>> _temp;
    int32_t _count = 0;
    platform::Point _camera;

    void update() override;
    void destroy() override;
    // These change the caller's point (+= x, y) and camera (*= scrollX, scrollY) in place.
    void render(const std::shared_ptr<platform::BitmapData>& target, platform::Point& point,
                platform::Point& camera) override;
    void renderAtlas(int32_t layer, platform::Point& point, platform::Point& camera) override;
    virtual void renderList(const std::function<void(Graphic&)>& renderFunc, platform::Point& point,
                            platform::Point& camera);

    // Throws "Can't add graphic objects with different render methods." for a child of the
    // other path, and refuses a list that holds this one (it would draw itself without end).
    virtual std::shared_ptr<Graphic> add(std::shared_ptr<Graphic> graphic);
    // Removes every occurrence. Taken by value: the caller may pass an element of
    // get_children(), which the removal replaces.
    virtual std::shared_ptr<Graphic> remove(std::shared_ptr<Graphic> graphic);
    // The position is index modulo the count, keeping index's sign; a negative one removes nothing.
    virtual void removeAt(int32_t index = 0);
    virtual void removeAll();
    virtual const std::vector<std::shared_ptr<Graphic>>& get_children() const { return _graphics; }
    virtual int32_t get_count() const { return _count; }
    virtual void updateCheck();

    // Whether graphic is this list or lies inside it, at any depth.
    bool holds(const Graphic& graphic) const;

private:
    template <class F>
    void eachChild(F&& visit);
    template <class F>
    void walk(platform::Point& point, platform::Point& camera, F&& draw);
};

}  // namespace kestrune::graphics
