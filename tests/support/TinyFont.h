#pragma once
// A one-glyph bitmap font in BDF, a form FreeType reads from memory: a real face for tests
// without a TrueType file. Its family name is "Tiny".
#include <string>

namespace testfont {

inline const std::string& bdf() {
    static const std::string text =
        "STARTFONT 2.1\n"
        "FONT -test-Tiny-Medium-R-Normal--4-40-75-75-C-40-ISO10646-1\n"
        "SIZE 4 75 75\n"
        "FONTBOUNDINGBOX 4 4 0 0\n"
        "STARTPROPERTIES 3\n"
        "FAMILY_NAME \"Tiny\"\n"
        "FONT_ASCENT 4\n"
        "FONT_DESCENT 0\n"
        "ENDPROPERTIES\n"
        "CHARS 1\n"
        "STARTCHAR A\n"
        "ENCODING 65\n"
        "SWIDTH 1000 0\n"
        "DWIDTH 4 0\n"
        "BBX 4 4 0 0\n"
        "BITMAP\n"
        "F0\n90\nF0\n90\n"
        "ENDCHAR\n"
        "ENDFONT\n";
    return text;
}

}  // namespace testfont
