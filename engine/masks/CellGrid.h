#pragma once
// What the two tile maps (Grid, SlopedGrid) share: columns x rows cells of tileWidth x
// tileHeight pixels at the box offset from the parent, the sizes check, cell access by cell or
// by pixel position (usePositions), the walk over the cells of a rectangle, and the debug
// drawing of a solid cell with its edges toward empty neighbours. Cell is what a cell holds.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/engine/masks/MaskMath.h"
#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune::masks {

template <class Cell>
class CellGrid : public Hitbox {
public:
    // When true the tile-access operations take pixel positions relative to the grid.
    bool usePositions = false;
    int32_t columns;
    int32_t rows;
    std::vector<std::vector<Cell>> data;  // data[row][column]

    virtual bool checkTile(int32_t column, int32_t row) const {
        return column >= 0 && column < columns && row >= 0 && row < rows;
    }
    virtual int32_t get_tileWidth() const { return platform::toInt(_tile.width); }
    virtual int32_t get_tileHeight() const { return platform::toInt(_tile.height); }

protected:
    // Every size must be positive: "Illegal Grid, sizes cannot be 0." otherwise (negative sizes
    // would make negative cell steps and counts).
    CellGrid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x, int32_t y,
             const Cell& empty) {
        if (width <= 0 || height <= 0 || tileWidth <= 0 || tileHeight <= 0) {
            throw std::invalid_argument("Illegal Grid, sizes cannot be 0.");
        }
        columns = width / tileWidth;
        rows = height / tileHeight;
        _tile = platform::Rectangle(0, 0, tileWidth, tileHeight);
        _width = width;
        _height = height;
        _x = x;
        _y = y;
        data.assign(rows, std::vector<Cell>(columns, empty));
    }

    int32_t toColumn(int32_t v) const {
        return usePositions ? platform::floorInt(static_cast<double>(v) / get_tileWidth()) : v;
    }
    int32_t toRow(int32_t v) const {
        return usePositions ? platform::floorInt(static_cast<double>(v) / get_tileHeight()) : v;
    }

    // Calls visit(column, row) for the cells of the rectangle that lie inside the grid (its
    // corner and size in pixels while usePositions), however large the rectangle.
    template <class Visit>
    void forCellsOf(int32_t column, int32_t row, int32_t width, int32_t height, Visit visit) {
        if (usePositions) {
            column = toColumn(column);
            row = toRow(row);
            width = toColumn(width);
            height = toRow(height);
        }
        const int64_t c0 = std::max<int64_t>(column, 0), r0 = std::max<int64_t>(row, 0);
        const int64_t c1 = std::min<int64_t>(static_cast<int64_t>(column) + width, columns);
        const int64_t r1 = std::min<int64_t>(static_cast<int64_t>(row) + height, rows);
        for (int64_t r = r0; r < r1; ++r) {
            for (int64_t c = c0; c < c1; ++c) visit(static_cast<int32_t>(c), static_cast<int32_t>(r));
        }
    }

    // Calls draw(column, row, x, y, cellWidth, cellHeight) in screen units for each cell that can
    // show on screen, row by row.
    template <class Draw>
    void forVisibleCells(double scaleX, double scaleY, Draw draw) const {
        const double tw = get_tileWidth(), th = get_tileHeight();
        const double cellW = tw * scaleX, cellH = th * scaleY;
        detail::VisibleCells v;
        if (!detail::visibleCells(left(), top(), tw, th, columns, rows, v)) return;
        double y = (th * v.r0 + v.gy) * scaleY;
        for (int32_t r = v.r0; r < v.r1; ++r) {
            double x = (v.gx + tw * v.c0) * scaleX;
            for (int32_t c = v.c0; c < v.c1; ++c) {
                draw(c, r, x, y, cellW, cellH);
                x += cellW;
            }
            y += cellH;
        }
    }

    // A solid cell: its outline, and in blue each edge that borders an empty cell inside the grid.
    template <class IsEmpty>
    void drawSolidCell(platform::Graphics& graphics, int32_t c, int32_t r, double x, double y, double w,
                       double h, IsEmpty isEmpty) const {
        graphics.lineStyle(1, 0xFFFFFF, 0.3);
        graphics.drawRect(x, y, w, h);
        const auto edge = [&](double x0, double y0, double x1, double y1) {
            graphics.lineStyle(1, 0x0000FF);
            graphics.moveTo(x0, y0);
            graphics.lineTo(x1, y1);
        };
        if (c < columns - 1 && isEmpty(data[r][c + 1])) edge(x + w, y, x + w, y + h);
        if (c > 0 && isEmpty(data[r][c - 1])) edge(x, y, x, y + h);
        if (r < rows - 1 && isEmpty(data[r + 1][c])) edge(x, y + h, x + w, y + h);
        if (r > 0 && isEmpty(data[r - 1][c])) edge(x, y, x + w, y);
    }

    platform::Rectangle _tile;
};

}  // namespace kestrune::masks
