/*
 * Reads pair kerning from a font's GPOS table, with FreeType's own kerning as the fallback for a
 * script that has no pair subtables there. The constructor copies the table and records, for each
 * script, where its pair subtables start; units later walks that list through gposUnits and
 * subtableUnits and adds up advance changes in font units. It takes glyph indices, while scriptOf
 * works on characters. The face is not owned and must outlive the object, because the fallback
 * still calls into it.
 */
#include "kestrune/platform/text/PairKerning.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// Big-endian reads that give 0 past the end, so every walk of a broken table stays inside it.
struct Reader {
    const std::vector<uint8_t>& b;
    // Offsets are 64 bits wide, so sums of the table's 16- and 32-bit fields do not wrap before
    // this check.
    bool has(uint64_t at, uint64_t len) const { return at + len <= b.size(); }
    uint32_t u16(uint64_t at) const { return has(at, 2) ? uint32_t(b[at] << 8 | b[at + 1]) : 0; }
    int32_t s16(uint64_t at) const { return int16_t(uint16_t(u16(at))); }
    uint32_t u32(uint64_t at) const { return u16(at) << 16 | u16(at + 2); }
};

// The index of a glyph in a coverage table, or -1.
int64_t coverageIndex(const Reader& r, uint64_t at, uint32_t glyph) {
    uint32_t format = r.u16(at), count = r.u16(at + 2);
    if (format == 1) {
        uint32_t lo = 0, hi = count;
        while (lo < hi) {
            // The search relies on glyphs in ascending order. In an unsorted table it can miss a
            // glyph, but the interval shrinks each round, so it still ends.
            uint32_t mid = (lo + hi) / 2, g = r.u16(at + 4 + 2 * uint64_t(mid));
            if (g == glyph) return mid;
            if (g < glyph)
                lo = mid + 1;
            else
                hi = mid;
        }
    } else if (format == 2) {
        uint32_t lo = 0, hi = count;
        while (lo < hi) {
            uint32_t mid = (lo + hi) / 2;
            uint64_t rec = at + 4 + 6 * uint64_t(mid);
            uint32_t start = r.u16(rec), end = r.u16(rec + 2);
            if (glyph < start) {
                hi = mid;
            } else if (glyph > end) {
                lo = mid + 1;
            } else {
                // A range of glyphs 10 to 20 whose first index is 5 gives glyph 12 the index 5 + 2
                // = 7.
                return int64_t(r.u16(rec + 4)) + (glyph - start);
            }
        }
    }
    return -1;
}

// The class of a glyph in a class definition table (0 for any glyph it does not list).
uint32_t glyphClass(const Reader& r, uint64_t at, uint32_t glyph) {
    uint32_t format = r.u16(at);
    if (format == 1) {
        uint32_t start = r.u16(at + 2), count = r.u16(at + 4);
        // Comparing with start first keeps the unsigned subtraction from wrapping. With start 30
        // and count 5, glyphs 30 to 34 have entries.
        return glyph >= start && glyph - start < count ? r.u16(at + 6 + 2 * uint64_t(glyph - start)) : 0;
    }
    if (format == 2) {
        uint32_t lo = 0, hi = r.u16(at + 2);
        while (lo < hi) {
            uint32_t mid = (lo + hi) / 2;
            uint64_t rec = at + 4 + 6 * uint64_t(mid);
            if (glyph < r.u16(rec)) {
                hi = mid;
            } else if (glyph > r.u16(rec + 2)) {
                lo = mid + 1;
            } else {
                return r.u16(rec + 4);
            }
        }
    }
    return 0;
}

// Bytes of a value record: two for each bit of its format.
uint32_t valueSize(uint32_t format) { return 2 * uint32_t(__builtin_popcount(format & 0xFF)); }

// The horizontal advance adjustment of a value record (bit 2 of its format), after the
// placements it may hold before it.
int32_t xAdvance(const Reader& r, uint64_t at, uint32_t format) {
    if (!(format & 0x0004)) return 0;
    // Each placement present takes two bytes: format 0x0005 puts the advance at byte 2, format
    // 0x0004 at byte 0.
    return r.s16(at + 2 * uint64_t(__builtin_popcount(format & 0x0003)));
}

// GPOS lookup types: 2 adjusts pairs of glyphs, 9 points to a subtable of another type through a
// 32-bit offset.
constexpr uint32_t kPairAdjustment = 2;
constexpr uint32_t kExtension = 9;

}  // namespace

PairKerning::Script PairKerning::scriptOf(uint32_t left, uint32_t right) {
    auto of = [](uint32_t c) -> std::optional<Script> {
        // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the Latin
        // letters.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xAA || c == 0xBA ||
            (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF) ||
            (c >= 0xFB00 && c <= 0xFB06)) {
            return Script::LATIN;
        }
        if ((c >= 0x370 && c <= 0x3FF && c != 0x37E && c != 0x387) || (c >= 0x1F00 && c <= 0x1FFF))
            return Script::GREEK;
        if ((c >= 0x400 && c <= 0x52F) || (c >= 0x1C80 && c <= 0x1C8F) || (c >= 0x2DE0 && c <= 0x2DFF) ||
            (c >= 0xA640 && c <= 0xA69F)) {
            return Script::CYRILLIC;
        }
        if (c >= 0x531 && c <= 0x58A) return Script::ARMENIAN;
        if ((c >= 0x10A0 && c <= 0x10FF) || (c >= 0x2D00 && c <= 0x2D2F)) return Script::GEORGIAN;
        if (c >= 0x591 && c <= 0x5FF) return Script::HEBREW;
        if ((c >= 0x600 && c <= 0x6FF && c != 0x60C && c != 0x61B && c != 0x61F && c != 0x640) ||
            (c >= 0x750 && c <= 0x77F) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
            return Script::ARABIC;
        }
        // Below U+0370 the rest (digits, punctuation, symbols, combining marks) belong to no script.
        if (c < 0x370 || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || c == 0xFEFF)
            return std::nullopt;
        return Script::OTHER;
    };
    // The right character decides if it has a script: Latin "A" before Cyrillic U+0416 is
    // Cyrillic. U+0416 before a full stop takes its script from the left, and two digits end up as
    // Latin.
    if (auto s = of(right)) return *s;
    if (auto s = of(left)) return *s;
    return Script::LATIN;
}

PairKerning::PairKerning(FT_FaceRec_* face) : face_(face) {
    if (!face || !FT_IS_SFNT(face)) return;
    FT_ULong length = 0;
    // A real GPOS table is at most a few hundred kilobytes; a broken directory may claim anything.
    constexpr FT_ULong kMaxTable = FT_ULong(16) << 20;
    // Without a buffer this call only reports the table's length; the second call fills the
    // buffer.
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) == 0 && length > 0 && length <= kMaxTable) {
        gpos_.resize(length);
        if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, gpos_.data(), &length) != 0) gpos_.clear();
    }
    // The tags must stand in the order of the Script values, since the loop turns each index into
    // a Script.
    static constexpr uint32_t kTags[kScripts] = {
        FT_MAKE_TAG('l', 'a', 't', 'n'), FT_MAKE_TAG('g', 'r', 'e', 'k'), FT_MAKE_TAG('c', 'y', 'r', 'l'),
        FT_MAKE_TAG('a', 'r', 'm', 'n'), FT_MAKE_TAG('g', 'e', 'o', 'r'), FT_MAKE_TAG('h', 'e', 'b', 'r'),
        FT_MAKE_TAG('a', 'r', 'a', 'b'), FT_MAKE_TAG('D', 'F', 'L', 'T')};
    bool any = false;
    for (size_t i = 0; i < kScripts; ++i) {
        readScript(Script(i), kTags[i]);
        any = any || !subtables_[i].empty();
    }
    if (!any) gpos_.clear();
    kernTable_ = FT_HAS_KERNING(face);
}

bool PairKerning::empty() const {
    if (kernTable_) return false;
    for (const auto& s : subtables_)
        if (!s.empty()) return false;
    return true;
}

// The "kern" lookups of the script's default language, the way shapers pick a script: the
// script's own record, else "DFLT", else "latn".
void PairKerning::readScript(Script script, uint32_t tag) {
    Reader r{gpos_};
    const uint64_t scripts = r.u16(4), features = r.u16(6), lookups = r.u16(8);
    // A zero offset means the list is absent. An empty gpos_ ends here as well, because its reads
    // all give 0.
    if (!scripts || !features || !lookups) return;
    const uint32_t scriptCount = r.u16(scripts);
    auto find = [&](uint32_t wanted) -> uint64_t {
        for (uint32_t i = 0; i < scriptCount; ++i) {
            uint64_t rec = scripts + 2 + 6 * uint64_t(i);
            if (r.u32(rec) == wanted) return scripts + r.u16(rec + 4);
        }
        // Zero can stand for "not found" because a script's table lies after the script list,
        // whose own offset is not zero.
        return 0;
    };
    uint64_t table = find(tag);
    if (!table) table = find(FT_MAKE_TAG('D', 'F', 'L', 'T'));
    if (!table) table = find(FT_MAKE_TAG('l', 'a', 't', 'n'));
    // A script table with no default language has zero here. The script then gets no subtables,
    // and the other tags are not tried.
    if (!table || !r.u16(table)) return;
    const uint64_t langSys = table + r.u16(table);
    std::vector<uint32_t> featureIndices;
    // 0xFFFF means the language has no required feature.
    if (uint32_t required = r.u16(langSys + 2); required != 0xFFFF) featureIndices.push_back(required);
    for (uint32_t i = 0, n = r.u16(langSys + 4); i < n; ++i)
        featureIndices.push_back(r.u16(langSys + 6 + 2 * uint64_t(i)));

    std::vector<uint32_t> kernLookups;
    const uint32_t featureCount = r.u16(features);
    for (uint32_t index : featureIndices) {
        if (index >= featureCount) continue;
        uint64_t rec = features + 2 + 6 * uint64_t(index);
        if (r.u32(rec) != FT_MAKE_TAG('k', 'e', 'r', 'n')) continue;
        uint64_t feature = features + r.u16(rec + 4);
        for (uint32_t k = 0, n = r.u16(feature + 2); k < n; ++k)
            kernLookups.push_back(r.u16(feature + 4 + 2 * uint64_t(k)));
    }
    // Lookups apply in the order of the lookup list, each once, whichever features name it.
    std::sort(kernLookups.begin(), kernLookups.end());
    // unique drops only neighbouring repeats, so it needs the sorted list: 7, 3, 7 becomes 3, 7.
    kernLookups.erase(std::unique(kernLookups.begin(), kernLookups.end()), kernLookups.end());
    std::vector<Subtable>& out = subtables_[size_t(script)];
    const uint32_t lookupCount = r.u16(lookups);
    for (uint32_t index : kernLookups) {
        if (index >= lookupCount) continue;
        uint64_t lookup = lookups + r.u16(lookups + 2 + 2 * uint64_t(index));
        uint32_t type = r.u16(lookup), count = r.u16(lookup + 4);
        for (uint32_t k = 0; k < count; ++k) {
            uint64_t sub = lookup + r.u16(lookup + 6 + 2 * uint64_t(k));
            if (type == kExtension) {
                // An extension holds the real lookup type at byte 2 and, at byte 4, an offset
                // counted from its own start.
                if (r.u16(sub) != 1 || r.u16(sub + 2) != kPairAdjustment) continue;
                sub += r.u32(sub + 4);
            } else if (type != kPairAdjustment) {
                continue;
            }
            // The lookup index is stored too, so that gposUnits can see where one lookup ends. The
            // offset fits 32 bits, being below the size limit on the table.
            if (sub < gpos_.size()) out.push_back(Subtable{uint32_t(sub), index});
        }
    }
}

int32_t PairKerning::subtableUnits(uint32_t at, uint32_t left, uint32_t right, bool& applied) const {
    Reader r{gpos_};
    // Separates a pair that is listed with a zero adjustment, which ends its lookup, from one that
    // is not found, which lets the next subtable try.
    applied = false;
    const uint32_t format = r.u16(at);
    const int64_t covered = coverageIndex(r, at + r.u16(at + 2), left);
    if (covered < 0) return 0;
    const uint32_t format1 = r.u16(at + 4), format2 = r.u16(at + 6);
    const uint64_t size1 = valueSize(format1), size2 = valueSize(format2);
    if (format == 1) {
        // The left glyph's coverage index chooses its pair set, so it must be below the number of
        // sets.
        if (uint64_t(covered) >= r.u16(at + 8)) return 0;
        const uint64_t set = at + r.u16(at + 10 + 2 * uint64_t(covered));
        // A record is the right glyph and both value records: with one field in the first and none
        // in the second, 2 + 2 + 0 = 4 bytes.
        const uint64_t record = 2 + size1 + size2;
        uint32_t lo = 0, hi = r.u16(set);
        while (lo < hi) {
            uint32_t mid = (lo + hi) / 2;
            uint64_t rec = set + 2 + record * mid;
            uint32_t g = r.u16(rec);
            if (g == right) {
                applied = true;
                return xAdvance(r, rec + 2, format1);
            }
            if (g < right)
                lo = mid + 1;
            else
                hi = mid;
        }
        return 0;
    }
    if (format == 2) {
        const uint32_t class1 = glyphClass(r, at + r.u16(at + 8), left);
        const uint32_t class2 = glyphClass(r, at + r.u16(at + 10), right);
        const uint32_t count1 = r.u16(at + 12), count2 = r.u16(at + 14);
        if (class1 >= count1 || class2 >= count2) return 0;
        // Unlisted right glyphs have class 0, so a covered left glyph can settle the lookup here
        // even when the value found is zero.
        applied = true;
        // The records form a grid, one row for each left class. With count2 = 3, classes 2 and 1
        // select record 2 * 3 + 1 = 7; at 2 bytes each, it starts 16 + 14 = 30 bytes into the
        // subtable.
        const uint64_t rec = at + 16 + (uint64_t(class1) * count2 + class2) * (size1 + size2);
        return xAdvance(r, rec, format1);
    }
    return 0;
}

int32_t PairKerning::gposUnits(const std::vector<Subtable>& subtables, uint32_t left, uint32_t right) const {
    int64_t total = 0;
    bool lookupDone = false;
    for (size_t i = 0; i < subtables.size(); ++i) {
        // Needs the subtables of one lookup side by side, as readScript stores them. For lookups
        // 3, 3, 5, a match in the first skips the second, and the third still adds its value.
        if (i > 0 && subtables[i].lookup != subtables[i - 1].lookup) lookupDone = false;
        if (lookupDone) continue;
        bool applied = false;
        total += subtableUnits(subtables[i].offset, left, right, applied);
        lookupDone = applied;
    }
    return int32_t(std::clamp<int64_t>(total, INT16_MIN * 4, INT16_MAX * 4));
}

int32_t PairKerning::units(uint32_t left, uint32_t right, Script script) const {
    const std::vector<Subtable>& subtables = subtables_[std::min(size_t(script), kScripts - 1)];
    // Once a script has GPOS subtables the kern table is not consulted, even for a pair they do
    // not list.
    if (!subtables.empty()) return gposUnits(subtables, left, right);
    if (!kernTable_) return 0;
    FT_Vector v{0, 0};
    // Unscaled kerning comes in font units, so the result does not depend on the pixel size last
    // selected on the face.
    if (FT_Get_Kerning(face_, left, right, FT_KERNING_UNSCALED, &v) != 0) return 0;
    return int32_t(std::clamp<FT_Pos>(v.x, INT16_MIN, INT16_MAX));
}

}  // namespace platform
