#include "kestrune/engine/masks/SlopedGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/masks/MaskMath.h"

namespace kestrune::masks {

const SlopedGrid::Tile SlopedGrid::_emptyTile{};

SlopedGrid::SlopedGrid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x,
                       int32_t y)
    : CellGrid(width, height, tileWidth, tileHeight, x, y, _emptyTile) {
    addCheck<&SlopedGrid::collideMask>();
    addCheck<&SlopedGrid::collideHitbox>();
}

const SlopedGrid::Tile& SlopedGrid::cell(int32_t column, int32_t row) const {
    return checkTile(column, row) ? data[row][column] : _emptyTile;
}

const SlopedGrid::Tile& SlopedGrid::getTile(int32_t column, int32_t row) const {
    return cell(toColumn(column), toRow(row));
}

// The corner kinds run from corner to corner of the cell, so their slope is the tile's
// height over its width (one pixel per pixel on square tiles).
void SlopedGrid::store(int32_t column, int32_t row, TileType type, double slope, double yOffset) {
    if (!checkTile(column, row)) return;
    if (!std::isfinite(slope) || !std::isfinite(yOffset)) {
        throw std::invalid_argument("A slope and its offset must be numbers.");
    }
    const double th = get_tileHeight(), k = th / get_tileWidth();
    Tile t;
    switch (type) {
        case TileType::TopLeft:
            t = {TileType::AboveSlope, -k, th};
            break;
        case TileType::TopRight:
            t = {TileType::AboveSlope, k, 0};
            break;
        case TileType::BottomLeft:
            t = {TileType::BelowSlope, k, 0};
            break;
        case TileType::BottomRight:
            t = {TileType::BelowSlope, -k, th};
            break;
        default:
            t = {type, slope, yOffset * th};
            break;
    }
    data[row][column] = t;
}

void SlopedGrid::setTile(int32_t column, int32_t row, TileType type, double slope, double yOffset) {
    store(toColumn(column), toRow(row), type, slope, yOffset);
}

void SlopedGrid::clearTile(int32_t column, int32_t row) { setTile(column, row, TileType::Empty); }

void SlopedGrid::setRect(int32_t column, int32_t row, int32_t width, int32_t height, TileType type,
                         double slope, double yOffset) {
    forCellsOf(column, row, width, height, [&](int32_t c, int32_t r) { store(c, r, type, slope, yOffset); });
}

void SlopedGrid::clearRect(int32_t column, int32_t row, int32_t width, int32_t height) {
    setRect(column, row, width, height, TileType::Empty);
}

// The line runs from (cellX, cellY + yOffset) over the tile's width; comparing the cross
// products with the width itself (not slope x width / slope) keeps a flat line a real line.
bool SlopedGrid::below(double cellX, double cellY, double px, double py, const Tile& tile) const {
    const double tw = get_tileWidth();
    const double y1 = cellY + tile.yOffset, ey = tile.slope * tw;
    return tw * (py - y1) > ey * (px - cellX);
}

bool SlopedGrid::collidePointInSlope(double cellX, double cellY, double pointX, double pointY,
                                     const Tile& tile) const {
    if (!std::isfinite(pointX) || !std::isfinite(pointY)) return false;
    if (tile.type == TileType::AboveSlope) return !below(cellX, cellY, pointX, pointY, tile);
    if (tile.type == TileType::BelowSlope) return below(cellX, cellY, pointX, pointY, tile);
    return false;
}

bool SlopedGrid::collidePoint(double x, double y) const {
    const double gl = left(), gt = top();
    if (!std::isfinite(x - gl) || !std::isfinite(y - gt)) return false;
    const int32_t column = platform::floorInt((x - gl) / get_tileWidth());
    const int32_t row = platform::floorInt((y - gt) / get_tileHeight());
    const Tile& tile = cell(column, row);
    if (tile.type == TileType::Solid) return true;
    return collidePointInSlope(gl + static_cast<double>(column) * get_tileWidth(),
                               gt + static_cast<double>(row) * get_tileHeight(), x, y, tile);
}

bool SlopedGrid::collideBox(double x, double y, double width, double height, double gridX,
                            double gridY) const {
    return collideBoxIn({gridX, 0, get_tileWidth(), columns}, {gridY, 0, get_tileHeight(), rows}, x, y, width,
                        height);
}

bool SlopedGrid::collideBox(double x, double y, double width, double height) const {
    return collideBoxIn(detail::columnsOf(*this), detail::rowsOf(*this), x, y, width, height);
}

// A solid cell answers as a Hitbox over it would. A slope cell must be overlapped the same way;
// then the part of the box inside the cell meets the solid side of the line when its corner
// nearest to that side does (on the line counts above a line, not below one).
bool SlopedGrid::collideBoxIn(const detail::CellAxis& columnAxis, const detail::CellAxis& rowAxis, double x,
                              double y, double width, double height) const {
    int32_t c0, c1, r0, r1;
    detail::overlapping(columnAxis, x, x + width, c0, c1);
    detail::overlapping(rowAxis, y, y + height, r0, r1);
    for (int32_t r = r0; r <= r1; ++r) {
        const double cy = rowAxis.lo(r), cyEnd = rowAxis.hi(r);
        for (int32_t c = c0; c <= c1; ++c) {
            const double cx = columnAxis.lo(c), cxEnd = columnAxis.hi(c);
            const Tile& tile = data[r][c];
            if (tile.type == TileType::Solid) return true;
            if (tile.type == TileType::AboveSlope) {
                const double px = Kes::clamp(tile.slope > 0 ? x + width : x, cx, cxEnd);
                const double py = Kes::clamp(y, cy, cyEnd);
                if (!below(cx, cy, px, py, tile)) return true;
            } else if (tile.type == TileType::BelowSlope) {
                const double px = Kes::clamp(tile.slope < 0 ? x + width : x, cx, cxEnd);
                const double py = Kes::clamp(y + height, cy, cyEnd);
                if (below(cx, cy, px, py, tile)) return true;
            }
        }
    }
    return false;
}

bool SlopedGrid::collideHitbox(Hitbox& other) {
    return collideBox(detail::parentX(other) + other.get_x(), detail::parentY(other) + other.get_y(),
                      other.get_width(), other.get_height());
}

// Placed by its own offset, as against hitboxes, so it stands in the same place inside a
// Masklist as when it is the entity's own mask.
bool SlopedGrid::collideMask(Mask& other) {
    const detail::Box b = detail::parentBox(other);
    return collideBox(b.left, b.top, b.width, b.height);
}

void SlopedGrid::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    forVisibleCells(scaleX, scaleY, [&](int32_t c, int32_t r, double x, double y, double w, double h) {
        const Tile& t = data[r][c];
        if (t.type == TileType::Solid) {
            drawSolidCell(graphics, c, r, x, y, w, h,
                          [](const Tile& n) { return n.type == TileType::Empty; });
        } else if (t.type == TileType::AboveSlope || t.type == TileType::BelowSlope) {
            drawSlope(graphics, c, r, x, y, w, h, scaleX, scaleY);
        }
    });
}

// The cell's line, in screen units (the cell is cellW x cellH at (x, y)).
void SlopedGrid::drawSlope(platform::Graphics& graphics, int32_t c, int32_t r, double x, double y,
                           double cellW, double cellH, double scaleX, double scaleY) const {
    const Tile& t = data[r][c];
    const auto segment = [&](double x0, double y0, double x1, double y1) {
        graphics.moveTo(x0, y0);
        graphics.lineTo(x1, y1);
    };
    if (t.slope == 0) {
        graphics.lineStyle(1, 0x0000FF);
        segment(x, y + t.yOffset * scaleY, x + cellW, y + t.yOffset * scaleY);
        return;
    }
    // The line clipped to the cell; where it leaves the cell through its bottom or top, the
    // cell's border beside a solid neighbour (or the grid's edge) is drawn too.
    const double yo = t.yOffset * scaleY, k = t.slope * scaleY / scaleX, dy = k * cellW;
    double lx = x, ly = y + yo, lw = cellW;
    const bool solidBelow = r == rows - 1 || data[r + 1][c].type == TileType::Solid;
    const bool solidAbove = r == 0 || data[r - 1][c].type == TileType::Solid;
    if (yo >= 0 && yo <= cellH) {
        if (yo + dy > cellH) {
            lw = (cellH - yo) / k;
            if (solidBelow) segment(x + lw, y + cellH, x + cellW, y + cellH);
        } else if (yo + dy < 0) {
            lw = -yo / k;
            if (solidAbove) segment(x + lw, y, x + cellW, y);
        }
    } else if (yo > cellH) {
        const double s = (cellH - yo) / k;
        lx = x + s;
        lw = cellW - s;
        ly = y + cellH;
        if (solidBelow) segment(x, y + cellH, lx, y + cellH);
    } else {
        const double s = -yo / k;
        lx = x + s;
        lw = cellW - s;
        ly = y;
        if (solidAbove) segment(x, y, lx, y);
    }
    graphics.lineStyle(1, 0x0000FF);
    segment(lx, ly, lx + lw, ly + k * lw);
}

}  // namespace kestrune::masks
