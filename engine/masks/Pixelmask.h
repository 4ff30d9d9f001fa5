#pragma once
// A mask shaped by the opaque pixels (alpha above 0) of a bitmap placed at a whole-pixel offset
// from its parent. Its pixels are tested against every other shape, each pixel a one-pixel box
// under that shape's own touching rule. Shares the bitmap with whoever gave it; the parent is
// borrowed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/engine/masks/MaskMath.h"
#include "kestrune/platform/display/BitmapData.h"

namespace kestrune::masks {

class Circle;
class Polygon;
class SlopedGrid;

class Pixelmask : public Hitbox {
public:
    static constexpr const char* CLASS_NAME = "com.kestrune.masks.Pixelmask";

    // A missing bitmap throws "Invalid Pixelmask source image.".
    explicit Pixelmask(std::shared_ptr<platform::BitmapData> source, int32_t x = 0, int32_t y = 0);
    // The bitmap of an asset id, through the engine's bitmap cache.
    explicit Pixelmask(const std::string& source, int32_t x = 0, int32_t y = 0);

    int32_t threshold = 1;  // kept for callers; any alpha above 0 counts as solid

    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;

    virtual bool collidePixelmask(Pixelmask& other);
    virtual const std::shared_ptr<platform::BitmapData>& get_data() const { return _data; }
    // A null bitmap is refused (std::invalid_argument).
    virtual const std::shared_ptr<platform::BitmapData>& set_data(
        std::shared_ptr<platform::BitmapData> value);

    bool collideCircle(Circle& other);
    bool collidePolygon(Polygon& other);
    bool collideSlopedGrid(SlopedGrid& other);

    // True at the first opaque pixel, among those whose one-pixel box meets region (world
    // pixels, edges included), for which hits(pixel left, pixel top) is true.
    bool collidePixels(const std::function<bool(double, double)>& hits, const detail::Box& region) const;

private:
    void init(std::shared_ptr<platform::BitmapData> source, int32_t x, int32_t y);

    std::shared_ptr<platform::BitmapData> _data;
};

}  // namespace kestrune::masks
