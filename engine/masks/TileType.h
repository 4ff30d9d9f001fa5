#pragma once
// The cell kinds of a SlopedGrid: empty, solid, or cut by a slope line with the solid part above
// or below it. The four corner kinds are shorthands that SlopedGrid::setTile turns into slopes.
namespace kestrune::masks {

enum class TileType {
    Empty = 0,
    Solid = 1,
    AboveSlope = 2,
    BelowSlope = 3,
    TopLeft = 4,
    TopRight = 5,
    BottomLeft = 6,
    BottomRight = 7
};

}  // namespace kestrune::masks
