#pragma once
// A tile map whose cells are empty, solid, or cut by a straight slope line with the solid part
// above or below it. Tests points and boxes (plain masks and hitboxes) against the cells; a
// Circle tests itself against it. The parent is borrowed, as for every mask.
#include <cstdint>
#include <vector>

#include "kestrune/engine/masks/CellGrid.h"
#include "kestrune/engine/masks/MaskMath.h"
#include "kestrune/engine/masks/TileType.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune::masks {

// One cell of a SlopedGrid: its kind; the line's change of y per pixel to the right (y grows
// downward); the pixels from the cell's top edge to the line's left end.
struct SlopedTile {
    TileType type = TileType::Empty;
    double slope = 0;
    double yOffset = 0;
};

class SlopedGrid : public CellGrid<SlopedTile> {
public:
    static constexpr const char* CLASS_NAME = "com.kestrune.masks.SlopedGrid";

    using Tile = SlopedTile;
    static const Tile _emptyTile;

    // Every size must be positive: "Illegal Grid, sizes cannot be 0." otherwise.
    SlopedGrid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x = 0,
               int32_t y = 0);

    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;

    // A point in world pixels.
    virtual bool collidePoint(double x, double y) const;
    // The slope test of one cell whose top-left corner is (cellX, cellY). A flat line (slope 0)
    // splits the cell at yOffset like any other.
    virtual bool collidePointInSlope(double cellX, double cellY, double pointX, double pointY,
                                     const Tile& tile) const;
    // The yOffset argument is a fraction of the tile height; the corner kinds ignore slope and
    // yOffset and run corner to corner. A slope or offset that is not a number is refused.
    virtual void setTile(int32_t column = 0, int32_t row = 0, TileType type = TileType::Solid,
                         double slope = 0, double yOffset = 0);
    virtual void clearTile(int32_t column = 0, int32_t row = 0);
    virtual const Tile& getTile(int32_t column = 0, int32_t row = 0) const;
    virtual void setRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1,
                         TileType type = TileType::Solid, double slope = 0, double yOffset = 0);
    virtual void clearRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1);
    // A box in world pixels against the grid placed with its top-left corner at (gridX, gridY).
    virtual bool collideBox(double x, double y, double width, double height, double gridX,
                            double gridY) const;
    // A box in world pixels against the grid where it stands: a solid cell answers as a Hitbox
    // over it would, at any position.
    bool collideBox(double x, double y, double width, double height) const;

    // True when (px, py) lies strictly below the tile's line in the cell at (cellX, cellY).
    bool below(double cellX, double cellY, double px, double py, const Tile& tile) const;
    const Tile& cell(int32_t column, int32_t row) const;
    double gridLeft() const { return left(); }
    double gridTop() const { return top(); }

private:
    void drawSlope(platform::Graphics& graphics, int32_t c, int32_t r, double x, double y, double cellW,
                   double cellH, double scaleX, double scaleY) const;
    void store(int32_t column, int32_t row, TileType type, double slope, double yOffset);
    bool collideBoxIn(const detail::CellAxis& columnAxis, const detail::CellAxis& rowAxis, double x, double y,
                      double width, double height) const;
};

}  // namespace kestrune::masks
