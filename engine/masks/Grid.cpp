/*
 * Answers collision questions about a map of solid and empty cells, and fills or prints that map.
 * Box, plain mask and pixel tests all funnel into collideBox, which turns a span of world pixels
 * into an inclusive range of cells and stops at the first solid one; collideGrid does the same
 * between two maps. Single-cell and rectangle edits end in setTileXY, whose bounds check guards
 * data, while the two loaders check bounds themselves and write data directly. Cells are indexed
 * by row first, then column.
 */
#include "kestrune/engine/masks/Grid.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/masks/MaskMath.h"
#include "kestrune/engine/masks/Pixelmask.h"

namespace kestrune::masks {

namespace {

// Empty pieces are kept, so positions still match columns and rows: "a,,b" gives "a", "" and "b",
// and an empty string gives one empty piece. sep must not be empty.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            pieces.push_back(s.substr(start));
            return pieces;
        }
        pieces.push_back(s.substr(start, at - start));
        start = at + sep.size();
    }
}

// Leading blanks, an optional sign, then decimal digits, or hexadecimal digits after 0x/0X;
// reading stops at the first other character. Only the sign of the value matters to a cell,
// so long digit strings saturate instead of wrapping.
bool parseCell(const std::string& piece, bool& solid) {
    size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    int base = 10;
    if (i + 1 < piece.size() && piece[i] == '0' && (piece[i + 1] == 'x' || piece[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    bool any = false, nonZero = false;
    for (; i < piece.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(piece[i]);
        const bool digit = base == 10 ? std::isdigit(c) != 0 : std::isxdigit(c) != 0;
        if (!digit) break;
        any = true;
        if (c != '0') nonZero = true;
    }
    if (!any) return false;
    solid = nonZero && !negative;
    return true;
}

// An empty separator would be found at start again and again without moving it, so split would
// never finish.
void checkSeparators(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) throw std::invalid_argument("Grid separators cannot be empty.");
}

}  // namespace

Grid::Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x, int32_t y)
    : CellGrid(width, height, tileWidth, tileHeight, x, y, false) {
    addCheck<&Grid::collideMask>();
    addCheck<&Grid::collideHitbox>();
    addCheck<&Grid::collidePixelmask>();
    addCheck<&Grid::collideGrid>();
}

void Grid::setTile(int32_t column, int32_t row, bool solid) {
    setTileXY(toColumn(column), toRow(row), solid);
}

void Grid::setTileXY(int32_t column, int32_t row, bool solid) {
    // Cells outside the map are dropped here, before data is indexed.
    if (!checkTile(column, row)) return;
    data[row][column] = solid;
}

void Grid::clearTile(int32_t column, int32_t row) { setTile(column, row, false); }

bool Grid::getTile(int32_t column, int32_t row) const { return getTileXY(toColumn(column), toRow(row)); }

bool Grid::getTileXY(int32_t column, int32_t row) const {
    // The check has to come first: the && keeps an outside cell from indexing data.
    return checkTile(column, row) && data[row][column];
}

void Grid::setRect(int32_t column, int32_t row, int32_t width, int32_t height, bool solid) {
    forCellsOf(column, row, width, height, [&](int32_t c, int32_t r) { setTileXY(c, r, solid); });
}

void Grid::clearRect(int32_t column, int32_t row, int32_t width, int32_t height) {
    setRect(column, row, width, height, false);
}

void Grid::loadFromString(const std::string& str, const std::string& columnSep, const std::string& rowSep) {
    checkSeparators(columnSep, rowSep);
    const auto lines = split(str, rowSep);
    for (size_t y = 0; y < lines.size(); ++y) {
        if (lines[y].empty()) continue;
        const auto cells = split(lines[y], columnSep);
        for (size_t x = 0; x < cells.size(); ++x) {
            // An empty piece, like an empty line above, still takes up its position but leaves the
            // cell as it was: "1,,0" sets column 0, keeps column 1 and clears column 2. Text
            // without a number clears its cell instead.
            if (cells[x].empty()) continue;
            bool solid = false;
            if (!parseCell(cells[x], solid)) solid = false;
            if (x < static_cast<size_t>(columns) && y < static_cast<size_t>(rows)) data[y][x] = solid;
        }
    }
}

void Grid::loadFrom2DArray(const std::vector<std::vector<int32_t>>& array) {
    if (array.empty()) return;
    // The first row fixes the width for all rows. Later rows that are shorter have their missing
    // cells cleared, and longer ones are cut: {{1, 1}, {1}} clears column 1 of row 1.
    const size_t width = array[0].size();
    for (size_t y = 0; y < array.size(); ++y) {
        for (size_t x = 0; x < width; ++x) {
            const bool solid = x < array[y].size() && array[y][x] > 0;
            if (x < static_cast<size_t>(columns) && y < static_cast<size_t>(rows)) data[y][x] = solid;
        }
    }
}

// Separators go between cells and between rows, with none at the end. loadFromString looks for
// positive numbers, so text meant for it needs words such as "1" and "0" here.
std::string Grid::saveToString(const std::string& columnSep, const std::string& rowSep,
                               const std::string& solid, const std::string& empty) const {
    std::string out;
    for (int32_t r = 0; r < rows; ++r) {
        if (r > 0) out += rowSep;
        for (int32_t c = 0; c < columns; ++c) {
            if (c > 0) out += columnSep;
            out += data[r][c] ? solid : empty;
        }
    }
    return out;
}

std::shared_ptr<Grid> Grid::clone() const {
    // Sizes, offset and cells are handed over; the parent is not.
    auto g = std::make_shared<Grid>(_width, _height, get_tileWidth(), get_tileHeight(), _x, _y);
    g->data = data;
    return g;
}

// Each solid cell answers as a Hitbox over it would: the box must overlap the cell strictly.
bool Grid::collideBox(double x, double y, double width, double height) const {
    int32_t c0, c1, r0, r1;
    // With 10-pixel cells at 0, a box from 10 to 20 yields column 1 alone: column 0 ends at 10 and
    // column 2 starts at 20, and touching does not count. A box off the map, or a NaN position,
    // yields first > last, so the loops below do not run.
    detail::overlapping(detail::columnsOf(*this), x, x + width, c0, c1);
    detail::overlapping(detail::rowsOf(*this), y, y + height, r0, r1);
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            if (data[r][c]) return true;
        }
    }
    return false;
}

bool Grid::collideHitbox(Hitbox& other) {
    // The virtual getters matter: a Circle reports the corner of its bounding square through them,
    // while its stored offset is its centre.
    return collideBox(detail::parentX(other) + other.get_x(), detail::parentY(other) + other.get_y(),
                      other.get_width(), other.get_height());
}

// The grid is placed by its own offset here as well, so that it stands in the same place inside
// a Masklist (whose box is what the parent's origin holds) as when it is the entity's mask.
bool Grid::collideMask(Mask& other) {
    const detail::Box b = detail::parentBox(other);
    return collideBox(b.left, b.top, b.width, b.height);
}

// Every solid cell of this grid is tested as a box against the other's cells, so a pair of
// cells collides exactly when the two boxes overlap, whichever grid asks. Only the cells within
// the other grid's extent are visited; the other's cells under each row and column are found
// once.
bool Grid::collideGrid(Grid& other) {
    const detail::CellAxis ax = detail::columnsOf(*this), ay = detail::rowsOf(*this);
    const detail::CellAxis bx = detail::columnsOf(other), by = detail::rowsOf(other);
    // lo(0) and hi(count - 1) below need at least one cell on each axis.
    if (bx.count <= 0 || by.count <= 0) return false;
    int32_t c0, c1, r0, r1;
    detail::overlapping(ax, bx.lo(0), bx.hi(bx.count - 1), c0, c1);
    detail::overlapping(ay, by.lo(0), by.hi(by.count - 1), r0, r1);
    // Leaving here also keeps the size of the vector below positive.
    if (c0 > c1 || r0 > r1) return false;
    std::vector<std::pair<int32_t, int32_t>> under(static_cast<size_t>(c1 - c0 + 1));
    for (int32_t c = c0; c <= c1; ++c) {
        auto& u = under[static_cast<size_t>(c - c0)];
        // With 10-pixel cells here and 4-pixel cells in the other grid, both at 0, column 1 spans
        // 10 to 20 and meets the other's columns 2 to 4.
        detail::overlapping(bx, ax.lo(c), ax.hi(c), u.first, u.second);
    }
    for (int32_t r = r0; r <= r1; ++r) {
        int32_t s0, s1;
        detail::overlapping(by, ay.lo(r), ay.hi(r), s0, s1);
        for (int32_t c = c0; c <= c1; ++c) {
            if (!data[r][c]) continue;
            const auto [t0, t1] = under[static_cast<size_t>(c - c0)];
            for (int32_t s = s0; s <= s1; ++s) {
                for (int32_t t = t0; t <= t1; ++t) {
                    if (other.data[s][t]) return true;
                }
            }
        }
    }
    return false;
}

bool Grid::collidePixelmask(Pixelmask& other) {
    // Each pixel is tested as a 1 x 1 box in world pixels; the second argument is this grid's own
    // box in the same coordinates.
    return other.collidePixels([this](double x, double y) { return collideBox(x, y, 1, 1); },
                               {left(), top(), static_cast<double>(_width), static_cast<double>(_height)});
}

void Grid::squareProjection(const platform::Point& axis, platform::Point& point) const {
    // Values are compared with their signs, not by magnitude: (3, 1) becomes (1, 3), while (-5, 2)
    // stays as it is.
    if (axis.y > axis.x) {
        point.x = axis.x;
        point.y = axis.y;
    } else {
        point.x = axis.y;
        point.y = axis.x;
    }
}

void Grid::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    forVisibleCells(scaleX, scaleY, [&](int32_t c, int32_t r, double x, double y, double w, double h) {
        if (data[r][c]) drawSolidCell(graphics, c, r, x, y, w, h, [](bool solid) { return !solid; });
    });
}

}  // namespace kestrune::masks
