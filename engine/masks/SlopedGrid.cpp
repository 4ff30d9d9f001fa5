#include "engine/masks/SlopedGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Kes.h"
#include "engine/masks/MaskMath.h"

namespace kestrune::masks {

const SlopedGrid::Tile SlopedGrid::_emptyTile{};

SlopedGrid::SlopedGrid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x,
                       int32_t y) {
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
    addCheck<&SlopedGrid::collideMask>();
    addCheck<&SlopedGrid::collideHitbox>();
    data.assign(rows, std::vector<Tile>(columns, _emptyTile));
}

int32_t SlopedGrid::toColumn(int32_t v) const {
    return usePositions ? platform::floorInt(static_cast<double>(v) / get_tileWidth()) : v;
}
int32_t SlopedGrid::toRow(int32_t v) const {
    return usePositions ? platform::floorInt(static_cast<double>(v) / get_tileHeight()) : v;
}

bool SlopedGrid::checkTile(int32_t column, int32_t row) const {
    return column >= 0 && column < columns && row >= 0 && row < rows;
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
        for (int64_t c = c0; c < c1; ++c) {
            store(static_cast<int32_t>(c), static_cast<int32_t>(r), type, slope, yOffset);
        }
    }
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
    const double tw = get_tileWidth(), th = get_tileHeight();
    const double cellW = tw * scaleX, cellH = th * scaleY;
    detail::VisibleCells v;
    if (!detail::visibleCells(left(), top(), tw, th, columns, rows, v)) return;
    const int32_t c0 = v.c0, r0 = v.r0, c1 = v.c1, r1 = v.r1;
    const double gx = v.gx, gy = v.gy;
    const auto segment = [&](double x0, double y0, double x1, double y1) {
        graphics.moveTo(x0, y0);
        graphics.lineTo(x1, y1);
    };
    const auto blue = [&](double x0, double y0, double x1, double y1) {
        graphics.lineStyle(1, 0x0000FF);
        segment(x0, y0, x1, y1);
    };
    double y = (th * r0 + gy) * scaleY;
    for (int32_t r = r0; r < r1; ++r) {
        double x = (gx + tw * c0) * scaleX;
        for (int32_t c = c0; c < c1; ++c) {
            const Tile& t = data[r][c];
            if (t.type == TileType::Solid) {
                graphics.lineStyle(1, 0xFFFFFF, 0.3);
                graphics.drawRect(x, y, cellW, cellH);
                if (c < columns - 1 && data[r][c + 1].type == TileType::Empty)
                    blue(x + cellW, y, x + cellW, y + cellH);
                if (c > 0 && data[r][c - 1].type == TileType::Empty) blue(x, y, x, y + cellH);
                if (r < rows - 1 && data[r + 1][c].type == TileType::Empty)
                    blue(x, y + cellH, x + cellW, y + cellH);
                if (r > 0 && data[r - 1][c].type == TileType::Empty) blue(x, y, x + cellW, y);
            } else if ((t.type == TileType::AboveSlope || t.type == TileType::BelowSlope) && t.slope != 0) {
                // The line clipped to the cell, in screen units; where it leaves the cell through
                // its bottom or top, the cell's border beside a solid neighbour (or the grid's
                // edge) is drawn too.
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
            } else if (t.type == TileType::AboveSlope || t.type == TileType::BelowSlope) {
                graphics.lineStyle(1, 0x0000FF);
                segment(x, y + t.yOffset * scaleY, x + cellW, y + t.yOffset * scaleY);
            }
            x += cellW;
        }
        y += cellH;
    }
}

}  // namespace kestrune::masks
