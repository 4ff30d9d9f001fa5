#include "platform/text/PairKerning.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>

namespace platform {

namespace {

// Big-endian reads that give 0 past the end, so every walk of a broken table stays inside it.
struct Reader {
    const std::vector<uint8_t>& b;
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
    return r.s16(at + 2 * uint64_t(__builtin_popcount(format & 0x0003)));
}

constexpr uint32_t kPairAdjustment = 2;
constexpr uint32_t kExtension = 9;

}  // namespace

PairKerning::PairKerning(FT_FaceRec_* face) : face_(face) {
    if (!face || !FT_IS_SFNT(face)) return;
    FT_ULong length = 0;
    // A real GPOS table is at most a few hundred kilobytes; a broken directory may claim anything.
    constexpr FT_ULong kMaxTable = FT_ULong(16) << 20;
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) == 0 && length > 0 && length <= kMaxTable) {
        gpos_.resize(length);
        if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, gpos_.data(), &length) != 0) gpos_.clear();
    }
    Reader r{gpos_};
    const uint64_t features = r.u16(6), lookups = r.u16(8);
    std::vector<uint32_t> kernLookups;
    if (features && lookups) {
        const uint32_t featureCount = r.u16(features);
        for (uint32_t i = 0; i < featureCount; ++i) {
            uint64_t rec = features + 2 + 6 * uint64_t(i);
            if (r.u32(rec) != FT_MAKE_TAG('k', 'e', 'r', 'n')) continue;
            uint64_t table = features + r.u16(rec + 4);
            uint32_t count = r.u16(table + 2);
            for (uint32_t k = 0; k < count; ++k) kernLookups.push_back(r.u16(table + 4 + 2 * uint64_t(k)));
        }
    }
    // Lookups apply in the order of the lookup list, each once, whichever features name it.
    std::sort(kernLookups.begin(), kernLookups.end());
    kernLookups.erase(std::unique(kernLookups.begin(), kernLookups.end()), kernLookups.end());
    const uint32_t lookupCount = lookups ? r.u16(lookups) : 0;
    for (uint32_t index : kernLookups) {
        if (index >= lookupCount) continue;
        uint64_t lookup = lookups + r.u16(lookups + 2 + 2 * uint64_t(index));
        uint32_t type = r.u16(lookup), count = r.u16(lookup + 4);
        for (uint32_t k = 0; k < count; ++k) {
            uint64_t sub = lookup + r.u16(lookup + 6 + 2 * uint64_t(k));
            if (type == kExtension) {
                if (r.u16(sub) != 1 || r.u16(sub + 2) != kPairAdjustment) continue;
                sub += r.u32(sub + 4);
            } else if (type != kPairAdjustment) {
                continue;
            }
            if (sub < gpos_.size()) subtables_.push_back(Subtable{uint32_t(sub), index});
        }
    }
    if (subtables_.empty()) {
        gpos_.clear();
        kernTable_ = FT_HAS_KERNING(face);
    }
}

int32_t PairKerning::subtableUnits(uint32_t at, uint32_t left, uint32_t right, bool& applied) const {
    Reader r{gpos_};
    applied = false;
    const uint32_t format = r.u16(at);
    const int64_t covered = coverageIndex(r, at + r.u16(at + 2), left);
    if (covered < 0) return 0;
    const uint32_t format1 = r.u16(at + 4), format2 = r.u16(at + 6);
    const uint64_t size1 = valueSize(format1), size2 = valueSize(format2);
    if (format == 1) {
        if (uint64_t(covered) >= r.u16(at + 8)) return 0;
        const uint64_t set = at + r.u16(at + 10 + 2 * uint64_t(covered));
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
        applied = true;
        const uint64_t rec = at + 16 + (uint64_t(class1) * count2 + class2) * (size1 + size2);
        return xAdvance(r, rec, format1);
    }
    return 0;
}

int32_t PairKerning::gposUnits(uint32_t left, uint32_t right) const {
    int64_t total = 0;
    bool lookupDone = false;
    for (size_t i = 0; i < subtables_.size(); ++i) {
        if (i > 0 && subtables_[i].lookup != subtables_[i - 1].lookup) lookupDone = false;
        if (lookupDone) continue;
        bool applied = false;
        total += subtableUnits(subtables_[i].offset, left, right, applied);
        lookupDone = applied;
    }
    return int32_t(std::clamp<int64_t>(total, INT16_MIN * 4, INT16_MAX * 4));
}

int32_t PairKerning::units(uint32_t left, uint32_t right) const {
    if (!subtables_.empty()) return gposUnits(left, right);
    if (!kernTable_) return 0;
    FT_Vector v{0, 0};
    if (FT_Get_Kerning(face_, left, right, FT_KERNING_UNSCALED, &v) != 0) return 0;
    return int32_t(std::clamp<FT_Pos>(v.x, INT16_MIN, INT16_MAX));
}

}  // namespace platform
