// Every pair of mask shapes at random whole and fractional positions: the answer does not depend
// on which mask asks, and a tile map answers as boxes (or, for the solid part of a slope cell, the
// clipped polygon) over its cells would. Then every pair at extreme positions must end.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kestrune/engine/masks/Circle.h"
#include "kestrune/engine/masks/Grid.h"
#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/engine/masks/Masklist.h"
#include "kestrune/engine/masks/Pixelmask.h"
#include "kestrune/engine/masks/Polygon.h"
#include "kestrune/engine/masks/SlopedGrid.h"
#include "kestrune/platform/display/BitmapData.h"
#include "support/MaskFixture.h"

namespace {

using namespace kestrune::masks;
using kestrune::Entity;
using kestrune::Mask;

// The values index kNames and the hit and miss tables, so a new kind goes before KindCount and its
// name goes at the same place in kNames.
enum Kind { Plain, Box, Cells, Slopes, Disc, Convex, Pixels, List, KindCount };
const char* const kNames[] = {"Mask",   "Hitbox",  "Grid",      "SlopedGrid",
                              "Circle", "Polygon", "Pixelmask", "Masklist"};

// The pairs that no dispatch table holds: they never collide.
bool unpaired(Kind a, Kind b) {
    // Tries the two kinds both ways round, so each pair needs listing only once.
    const auto is = [&](Kind x, Kind y) { return (a == x && b == y) || (a == y && b == x); };
    return is(Cells, Slopes) || is(Slopes, Slopes) || is(Slopes, Convex);
}

// The pointer does not own the mask: place hands ownership to carry, so a Shape must not be used
// after the fixture's entities are cleared.
struct Shape {
    Kind kind;
    Mask* mask;
};

// A piece the reference answer is built from: a mask tested by its own collide, or the solid
// part of one slope cell.
struct Atom {
    Kind from;
    // Exactly one of mask and slopes is set; column and row mean something only together with
    // slopes.
    Mask* mask = nullptr;
    const SlopedGrid* slopes = nullptr;
    int32_t column = 0, row = 0;
};

// Edges in world coordinates, with y growing downwards.
struct Rect {
    double l, t, r, b;
};

// Builds random shapes with make, then works out the expected answer separately: expand cuts both
// shapes into atoms, and reference reports a hit as soon as one atom of the first meets one of the
// second.
class MaskPairsTest : public MaskFixture {
protected:
    // The fixed seed makes a failing round come back on the next run with the same standard
    // library. Each test has its own fixture, so one test's draws do not shift another's.
    std::mt19937 rng{20261226};

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    template <class T, size_t N>
    T pick(const std::array<T, N>& a) {
        // uniform includes both of its ends, hence N - 1 as the last index.
        return a[static_cast<size_t>(uniform(0, static_cast<int>(N) - 1))];
    }
    // Whole pixels half of the time, eighths otherwise: exact in doubles, so a touch is a touch.
    double coord() { return uniform(-12, 12) + (uniform(0, 1) ? uniform(1, 7) / 8.0 : 0.0); }

    template <class M>
    Mask* place(std::shared_ptr<M> mask, double x, double y) {
        // Read before the move, which leaves the shared_ptr empty.
        Mask* m = mask.get();
        carry(std::move(mask), x, y);
        return m;
    }

    // Makes a mask that has no parent yet, so it can go on an entity or into a list. Plain and
    // List give null here; make deals with both before it calls this.
    std::shared_ptr<Mask> member(Kind kind) {
        switch (kind) {
            case Box:
                return std::make_shared<Hitbox>(uniform(1, 12), uniform(1, 12), uniform(-4, 4),
                                                uniform(-4, 4));
            case Disc:
                return std::make_shared<Circle>(uniform(1, 9), uniform(-6, 4), uniform(-6, 4));
            case Cells: {
                const std::array<int, 5> sizes{3, 4, 5, 8, 16};
                const int tw = pick(sizes), th = pick(sizes);
                // The extra 0 to tw - 1 pixels never make another column, because sizes round down
                // to whole cells: with tw = 5, a width of 3 * 5 + 4 = 19 still gives 3 columns.
                auto g = std::make_shared<Grid>(tw * uniform(1, 4) + uniform(0, tw - 1), th * uniform(1, 4),
                                                tw, th, uniform(-3, 3), uniform(-3, 3));
                for (int r = 0; r < g->rows; ++r)
                    for (int c = 0; c < g->columns; ++c) g->setTileXY(c, r, uniform(0, 9) < 4);
                return g;
            }
            case Slopes: {
                const std::array<int, 3> sizes{4, 8, 16};
                const int tw = pick(sizes), th = pick(sizes);
                // Slopes and offsets are halves and quarters, which doubles hold exactly, as they
                // do the eighths from coord. A corner lying right on a slope line is therefore
                // judged without rounding.
                auto g = std::make_shared<SlopedGrid>(tw * uniform(1, 3), th * uniform(1, 3), tw, th,
                                                      uniform(-3, 3), uniform(-3, 3));
                const std::array<TileType, 8> types{
                    TileType::Empty,      TileType::Solid,       TileType::TopLeft,    TileType::TopRight,
                    TileType::BottomLeft, TileType::BottomRight, TileType::AboveSlope, TileType::BelowSlope};
                for (int r = 0; r < g->rows; ++r)
                    for (int c = 0; c < g->columns; ++c) {
                        g->setTile(c, r, pick(types), pick(std::array<double, 3>{-0.5, 0, 0.5}),
                                   pick(std::array<double, 3>{0.25, 0.5, 0.75}));
                    }
                return g;
            }
            case Convex: {
                switch (uniform(0, 2)) {
                    case 0: {
                        const double w = uniform(1, 14), h = uniform(1, 14);
                        return std::make_shared<Polygon>(Polygon::Points{{0, 0}, {w, 0}, {w, h}, {0, h}});
                    }
                    case 1: {
                        // The ranges rule out a flat triangle: the cross product of the two sides
                        // from (0, 0) is at least 2 * 2 - 1.5 * 1.5 = 1.75. It is always positive,
                        // so the winding is the same each time too.
                        Polygon::Points p{{0, 0},
                                          {static_cast<double>(uniform(2, 14)), uniform(-3, 3) / 2.0},
                                          {uniform(-3, 3) / 2.0, static_cast<double>(uniform(2, 14))}};
                        return std::make_shared<Polygon>(p);
                    }
                    default:
                        return Polygon::createPolygon(uniform(3, 6), uniform(3, 9),
                                                      pick(std::array<double, 3>{0, 17, 45}));
                }
            }
            case Pixels: {
                auto bitmap = std::make_shared<platform::BitmapData>(uniform(1, 6), uniform(1, 6), true, 0);
                // About two pixels in three are set, half of them with full alpha and half with
                // alpha 1, the smallest value that is not transparent. The reference counts both
                // as solid.
                for (int j = 0; j < bitmap->get_height(); ++j)
                    for (int i = 0; i < bitmap->get_width(); ++i)
                        if (uniform(0, 2))
                            bitmap->setPixel32(i, j, uniform(0, 1) ? 0xFF000000u : 0x01000000u);
                return std::make_shared<Pixelmask>(bitmap, uniform(-3, 3), uniform(-3, 3));
            }
            default:
                return nullptr;
        }
    }

    Shape make(Kind kind) {
        // Two declarations fix the order of the draws; calls written as arguments could be
        // evaluated in either order.
        const double x = coord(), y = coord();
        return make(kind, x, y);
    }
    Shape make(Kind kind, double x, double y) {
        if (kind == Plain) return {kind, &box(x, y, uniform(0, 12), uniform(0, 12))};
        // Both members are added before the list gets its entity, and they may be of the same
        // kind.
        if (kind == List) {
            const std::array<Kind, 3> kinds{Box, Disc, Cells};
            auto list = std::make_shared<Masklist>();
            list->add(member(pick(kinds)));
            list->add(member(pick(kinds)));
            return {kind, place(list, x, y)};
        }
        return {kind, place(member(kind), x, y)};
    }

    static Kind kindOf(const Mask& m) {
        // Hitbox is asked last, so a class derived from it would still be reported as its own
        // kind. Whatever matches nothing counts as Plain.
        if (dynamic_cast<const Masklist*>(&m)) return List;
        if (dynamic_cast<const Grid*>(&m)) return Cells;
        if (dynamic_cast<const SlopedGrid*>(&m)) return Slopes;
        if (dynamic_cast<const Circle*>(&m)) return Disc;
        if (dynamic_cast<const Polygon*>(&m)) return Convex;
        if (dynamic_cast<const Pixelmask*>(&m)) return Pixels;
        if (dynamic_cast<const Hitbox*>(&m)) return Box;
        return Plain;
    }

    // A Hitbox over cell (c, r) of a map, on an entity where the map's parent stands.
    template <class Map>
    Mask* cellBox(const Map& map, int c, int r) {
        // The cell's place goes into the box's offset and the entity stands where the map's parent
        // does. With 8-pixel tiles and a map offset of -3, column 2 gets the offset -3 + 16 = 13.
        const auto tw = map.get_tileWidth(), th = map.get_tileHeight();
        return place(std::make_shared<Hitbox>(tw, th, map.get_x() + c * tw, map.get_y() + r * th),
                     kestrune::masks::detail::parentX(map), kestrune::masks::detail::parentY(map));
    }

    void expand(Mask& m, std::vector<Atom>& out) {
        // A list passes each member through here again, so atoms carry the member's kind and never
        // List.
        const Kind kind = kindOf(m);
        if (auto* list = dynamic_cast<Masklist*>(&m)) {
            for (const auto& member : list->masks()) expand(*member, out);
        } else if (auto* g = dynamic_cast<Grid*>(&m)) {
            for (int r = 0; r < g->rows; ++r)
                for (int c = 0; c < g->columns; ++c)
                    if (g->getTileXY(c, r)) out.push_back({kind, cellBox(*g, c, r)});
        } else if (auto* s = dynamic_cast<SlopedGrid*>(&m)) {
            for (int r = 0; r < s->rows; ++r)
                for (int c = 0; c < s->columns; ++c) {
                    // The type is read back from the map: a solid cell becomes a box, the two
                    // slope types become slope atoms, and any other type adds nothing.
                    const TileType t = s->getTile(c, r).type;
                    if (t == TileType::Solid) out.push_back({kind, cellBox(*s, c, r)});
                    if (t == TileType::AboveSlope || t == TileType::BelowSlope)
                        out.push_back({kind, nullptr, s, c, r});
                }
        } else {
            // Any other mask is its own single piece. For two of these, reference makes the same
            // call as the test did, so the check that counts there is the one comparing both
            // directions.
            out.push_back({kind, &m});
        }
    }

    static Rect cellOf(const SlopedGrid& s, int c, int r) {
        // With the parent at 1.5, an offset of -3 and 8-pixel tiles, column 2 spans 14.5 to 22.5.
        const double l = kestrune::masks::detail::parentX(s) + (s.get_x() + c * s.get_tileWidth());
        const double t = kestrune::masks::detail::parentY(s) + (s.get_y() + r * s.get_tileHeight());
        return {l, t, l + s.get_tileWidth(), t + s.get_tileHeight()};
    }

    // A box meets a slope cell when it overlaps the cell as boxes do and some corner of the
    // overlap lies on the solid side (on the line counts above a line, not below one).
    static bool boxMeetsSlope(const Atom& a, double l, double t, double w, double h) {
        const Rect c = cellOf(*a.slopes, a.column, a.row);
        // Strict comparisons: edges that only touch do not meet, while a zero-size box strictly
        // inside the cell does.
        if (!(l < c.r && c.l < l + w && t < c.b && c.t < t + h)) return false;
        const auto& tile = a.slopes->getTile(a.column, a.row);
        const double tw = a.slopes->get_tileWidth();
        // The four corners are enough: the distance from a straight line is greatest at a corner
        // of a rectangle, so if any part of the overlap is on the solid side, a corner is.
        const double xs[] = {std::max(l, c.l), std::min(l + w, c.r)},
                     ys[] = {std::max(t, c.t), std::min(t + h, c.b)};
        for (double px : xs)
            for (double py : ys) {
                // Both sides are scaled by the tile width. In a cell at (0, 0) with tw = 8, slope
                // 0.5 and yOffset 0.5, the corner (4, 2.5) gives 16 > 16, which is false: it lies
                // on the line and so counts for AboveSlope only.
                const bool below = tw * (py - (c.t + tile.yOffset)) > tile.slope * tw * (px - c.l);
                if (below == (tile.type == TileType::BelowSlope)) return true;
            }
        return false;
    }

    // The solid part of a slope cell as a polygon on an entity at the cell's corner.
    Mask* slopePolygon(const Atom& a) {
        const auto& tile = a.slopes->getTile(a.column, a.row);
        const double tw = a.slopes->get_tileWidth(), th = a.slopes->get_tileHeight();
        const double sign = tile.type == TileType::AboveSlope ? 1 : -1;
        // Zero on the line and negative on the solid side; sign flips the test for BelowSlope.
        const auto side = [&](const platform::Point& p) {
            return sign * (p.y - tile.yOffset - tile.slope * p.x);
        };
        const Polygon::Points cell{{0, 0}, {tw, 0}, {tw, th}, {0, th}};
        Polygon::Points solid;
        // Walks the cell's edges, keeping solid corners and adding the point where an edge crosses
        // the line. For an 8 x 8 AboveSlope cell with slope 0.5 and yOffset 0.5 this gives (0, 0),
        // (8, 0), (8, 4.5), (0, 0.5).
        for (size_t i = 0; i < 4; ++i) {
            const auto &p = cell[i], &q = cell[(i + 1) % 4];
            if (side(p) <= 0) solid.push_back(p);
            // A corner right on the line was or will be added as a corner, so leaving it out here
            // avoids a duplicate point.
            if ((side(p) < 0) != (side(q) < 0) && side(p) != 0 && side(q) != 0) {
                const double k = side(p) / (side(p) - side(q));
                solid.emplace_back(p.x + k * (q.x - p.x), p.y + k * (q.y - p.y));
            }
        }
        const Rect c = cellOf(*a.slopes, a.column, a.row);
        return place(std::make_shared<Polygon>(solid), c.l, c.t);
    }

    bool slopeMeets(const Atom& a, Atom& other) {
        // other always has a mask: reference skips two slope cells before it gets here.
        Mask& m = *other.mask;
        switch (other.from) {
            case Plain: {
                const auto b = kestrune::masks::detail::parentBox(m);
                return boxMeetsSlope(a, b.left, b.top, b.width, b.height);
            }
            case Box: {
                auto& h = static_cast<Hitbox&>(m);
                return boxMeetsSlope(a, kestrune::masks::detail::parentX(h) + h.get_x(),
                                     kestrune::masks::detail::parentY(h) + h.get_y(), h.get_width(),
                                     h.get_height());
            }
            // Each pixel with any alpha is tested as a 1 x 1 box.
            case Pixels: {
                auto& p = static_cast<Pixelmask&>(m);
                const double l = kestrune::masks::detail::parentX(p) + p.get_x();
                const double t = kestrune::masks::detail::parentY(p) + p.get_y();
                for (int j = 0; j < p.get_height(); ++j)
                    for (int i = 0; i < p.get_width(); ++i)
                        if ((p.get_data()->getPixel32(i, j) >> 24) && boxMeetsSlope(a, l + i, t + j, 1, 1))
                            return true;
                return false;
            }
            // A circle has no corners to test, so it is collided with the clipped polygon. This
            // answer relies on the Circle and Polygon pair.
            case Disc:
                return slopePolygon(a)->collide(m);
            default:
                // Grid cells and polygons are filtered out by unpaired, so arriving here means a
                // kind was added without a rule.
                ADD_FAILURE() << "no slope rule for " << kNames[other.from];
                return false;
        }
    }

    // The answer built from the pieces of both shapes.
    bool reference(Mask& a, Mask& b) {
        std::vector<Atom> as, bs;
        expand(a, as);
        expand(b, bs);
        for (auto& p : as)
            for (auto& q : bs) {
                if (unpaired(p.from, q.from)) continue;
                const bool hit = p.slopes   ? slopeMeets(p, q)
                                 : q.slopes ? slopeMeets(q, p)
                                            : p.mask->collide(*q.mask);
                if (hit) return true;
            }
        return false;
    }
};

TEST_F(MaskPairsTest, EveryPairAnswersTheSameBothWaysAndAsItsCellsWould) {
    int hits[KindCount][KindCount] = {}, misses[KindCount][KindCount] = {};
    // Both orders of a pair are run and share one counter, so two different kinds get 400 rounds
    // and a kind against itself gets 200.
    for (int ka = 0; ka < KindCount; ++ka)
        for (int kb = 0; kb < KindCount; ++kb)
            for (int round = 0; round < 200; ++round) {
                const Shape a = make(static_cast<Kind>(ka)), b = make(static_cast<Kind>(kb));
                const bool ab = a.mask->collide(*b.mask), ba = b.mask->collide(*a.mask);
                const bool expect = reference(*a.mask, *b.mask);
                EXPECT_EQ(ab, ba) << kNames[ka] << " and " << kNames[kb] << ", round " << round;
                EXPECT_EQ(ab, expect) << kNames[ka] << " against " << kNames[kb] << ", round " << round;
                (ab ? hits : misses)[std::min(ka, kb)][std::max(ka, kb)]++;
                // reference also places an entity for each solid cell and clipped polygon, so the
                // number grows much faster than two a round. Clearing has to wait until a and b
                // are no longer needed.
                if (entities.size() > 2000) entities.clear();  // the shapes of a round are done with
            }
    // Starts at ka because the counters were filled with the smaller kind first; the other half
    // stays zero.
    for (int ka = 0; ka < KindCount; ++ka)
        for (int kb = ka; kb < KindCount; ++kb) {
            if (unpaired(static_cast<Kind>(ka), static_cast<Kind>(kb))) {
                EXPECT_EQ(hits[ka][kb], 0) << kNames[ka] << " and " << kNames[kb];
                continue;
            }
            // The positions must give both answers, or the pair was not really tested.
            EXPECT_GT(hits[ka][kb], 5) << kNames[ka] << " and " << kNames[kb];
            EXPECT_GT(misses[ka][kb], 5) << kNames[ka] << " and " << kNames[kb];
        }
}

// Far out, where a step of one pixel no longer changes a double, and at infinite or undefined
// positions, every test ends at once; one that is not at a number finds nothing.
TEST_F(MaskPairsTest, EveryPairEndsAtExtremePositions) {
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    const double max = std::numeric_limits<double>::max();
    // From 2^53 on, neighbouring doubles are 2 apart, so adding 1 changes nothing and 2^53 + 2 is
    // the next number. The gap is 16 at 2^56 and 256 at 2^60, wider than any tile used here.
    const double places[] = {0x1p53, 0x1p53 + 2, 0x1p56, 0x1p57, 0x1p60, -0x1p60, 1e300,
                             -1e300, max,        -max,   inf,    -inf,   nan};
    for (int ka = 0; ka < KindCount; ++ka)
        for (int kb = 0; kb < KindCount; ++kb)
            for (double pa : places)
                for (double pb : {pa, 0.0, -pa}) {
                    // The 3.5 keeps the shapes from lining up exactly near the origin; at 2^60 it
                    // is lost in rounding.
                    const Shape a = make(static_cast<Kind>(ka), pa, pa),
                                b = make(static_cast<Kind>(kb), pb, pb - 3.5);
                    // Returning at all is the main check, since a loop stepping by an amount too
                    // small to register would hang here. At finite places only agreement between
                    // the two directions is asked for, not a particular answer.
                    const bool ab = a.mask->collide(*b.mask), ba = b.mask->collide(*a.mask);
                    EXPECT_EQ(ab, ba) << kNames[ka] << " and " << kNames[kb] << " at " << pa << ", " << pb;
                    if (!std::isfinite(pa) || !std::isfinite(pb)) {
                        EXPECT_FALSE(ab) << kNames[ka] << " and " << kNames[kb] << " at " << pa << ", " << pb;
                    }
                    if (entities.size() > 2000) entities.clear();
                }
}

}  // namespace
