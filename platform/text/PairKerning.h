#pragma once
// The kerning of glyph pairs in a face, in font units, chosen as OpenType shapers choose it: the
// pair adjustments of the GPOS table's "kern" feature for the text's script (its default
// language; a script the table does not list uses "DFLT", then "latn"), and where that script
// has no "kern" feature, the TrueType "kern" table through FreeType. Read from GPOS: pair
// positioning lookups (formats 1 and 2, also behind extension lookups), the first glyph's
// horizontal advance adjustment. Not read: other adjustments (placements, the second glyph's
// values), languages, lookup flags and contextual kerning. Every offset is checked against the
// table, so a broken table gives no kerning rather than a read past its end.
#include <cstddef>
#include <cstdint>
#include <vector>

struct FT_FaceRec_;

namespace platform {

class PairKerning {
public:
    // The scripts whose own kerning a font may have; the rest use the font's default.
    enum class Script { LATIN, GREEK, CYRILLIC, ARMENIAN, GEORGIAN, HEBREW, ARABIC, OTHER };
    static constexpr size_t kScripts = 8;
    // The script of a pair of characters: the second's, or the first's when the second belongs
    // to none (digits, punctuation, spaces); Latin when neither has one.
    static Script scriptOf(uint32_t left, uint32_t right);

    explicit PairKerning(FT_FaceRec_* face);

    // The change to the first glyph's advance when the second follows it, in font units.
    int32_t units(uint32_t leftGlyph, uint32_t rightGlyph, Script script = Script::LATIN) const;
    bool empty() const;

private:
    struct Subtable {
        uint32_t offset;  // in gpos_
        uint32_t lookup;  // within a lookup the first subtable that takes a pair decides it
    };

    void readScript(Script script, uint32_t tag);
    int32_t gposUnits(const std::vector<Subtable>& subtables, uint32_t left, uint32_t right) const;
    int32_t subtableUnits(uint32_t at, uint32_t left, uint32_t right, bool& applied) const;

    FT_FaceRec_* face_;
    std::vector<uint8_t> gpos_;
    // Per script, the pair subtables of its "kern" lookups in lookup order; none: the kern table.
    std::vector<Subtable> subtables_[kScripts];
    bool kernTable_ = false;
};

}  // namespace platform
