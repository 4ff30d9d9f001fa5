#pragma once
// A tile map for collision: columns x rows cells of tileWidth x tileHeight pixels, each solid
// or empty, placed at the box offset from the parent. Tests boxes and other grids cell by cell,
// loads and saves its cells as text or tables of numbers, and draws its solid cells for the
// debug console. The parent is borrowed, as for every mask.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestrune/engine/masks/CellGrid.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune::masks {

class Pixelmask;

class Grid : public CellGrid<bool> {
public:
    static constexpr const char* CLASS_NAME = "com.kestrune.masks.Grid";

    // Every size must be positive: "Illegal Grid, sizes cannot be 0." otherwise.
    Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x = 0, int32_t y = 0);

    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;

    // Cells outside the grid are ignored when set and read as empty.
    virtual void setTile(int32_t column = 0, int32_t row = 0, bool solid = true);
    virtual void setTileXY(int32_t column = 0, int32_t row = 0, bool solid = true);
    virtual void clearTile(int32_t column = 0, int32_t row = 0);
    virtual bool getTile(int32_t column = 0, int32_t row = 0) const;
    virtual bool getTileXY(int32_t column = 0, int32_t row = 0) const;
    virtual void setRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1,
                         bool solid = true);
    virtual void clearRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1);

    // Cells by text: pieces between separators, a number greater than 0 makes a cell solid.
    // Empty separators are refused (std::invalid_argument).
    virtual void loadFromString(const std::string& str, const std::string& columnSep = ",",
                                const std::string& rowSep = "\n");
    virtual void loadFrom2DArray(const std::vector<std::vector<int32_t>>& array);
    virtual std::string saveToString(const std::string& columnSep = ",", const std::string& rowSep = "\n",
                                     const std::string& solid = "true",
                                     const std::string& empty = "false") const;
    virtual std::shared_ptr<Grid> clone() const;

    // The opaque pixels of the other mask against the solid cells.
    virtual bool collidePixelmask(Pixelmask& other);
    // Two solid cells collide when their boxes overlap, as two Hitboxes over them would; the
    // answer does not depend on which grid asks.
    virtual bool collideGrid(Grid& other);
    // The smaller component of axis goes to point.x.
    virtual void squareProjection(const platform::Point& axis, platform::Point& point) const;

    // A box in world pixels against the solid cells, each of which answers as a Hitbox over it
    // would (at any position; boxes that only touch a cell do not collide with it).
    bool collideBox(double x, double y, double width, double height) const;
    double gridLeft() const { return left(); }
    double gridTop() const { return top(); }
};

}  // namespace kestrune::masks
