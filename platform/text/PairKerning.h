#pragma once
// The kerning of glyph pairs in a face, in font units: the pair adjustments of the OpenType
// GPOS table's "kern" feature when the face has one, otherwise the TrueType "kern" table through
// FreeType. Read from GPOS: pair positioning lookups (formats 1 and 2, also behind extension
// lookups), the first glyph's horizontal advance adjustment. Not read: other adjustments
// (placements, the second glyph's values), the script and language choice (the lookups of every
// "kern" feature apply), lookup flags and contextual kerning. Every offset is checked against
// the table, so a broken table gives no kerning rather than a read past its end.
#include <cstdint>
#include <vector>

struct FT_FaceRec_;

namespace platform {

class PairKerning {
public:
    explicit PairKerning(FT_FaceRec_* face);

    // The change to the first glyph's advance when the second follows it, in font units.
    int32_t units(uint32_t leftGlyph, uint32_t rightGlyph) const;
    bool empty() const { return subtables_.empty() && !kernTable_; }

private:
    int32_t gposUnits(uint32_t left, uint32_t right) const;
    int32_t subtableUnits(uint32_t at, uint32_t left, uint32_t right, bool& applied) const;

    FT_FaceRec_* face_;
    std::vector<uint8_t> gpos_;
    // Offsets in gpos_ of the pair subtables, each lookup's in order, with the index of their
    // lookup: within a lookup the first subtable that takes a pair decides it.
    struct Subtable {
        uint32_t offset;
        uint32_t lookup;
    };
    std::vector<Subtable> subtables_;
    bool kernTable_ = false;
};

}  // namespace platform
