// Feeds arbitrary text to the grid's text loader with separators taken from the input. The input
// is: one byte of columns, one byte of rows, the column separator, a zero byte, the row
// separator, a zero byte, then the cells' text (missing parts are empty). Every input loads or
// is refused with std::invalid_argument (empty separators), keeps the grid's size, and, where
// the separators can stand between saved cells unambiguously, saving and loading again gives
// the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kestrune/engine/masks/Grid.h"

namespace {

std::string_view takeUntilZero(std::string_view& in) {
    const size_t at = in.find('\0');
    std::string_view piece = in.substr(0, at);
    in.remove_prefix(at == std::string_view::npos ? in.size() : at + 1);
    return piece;
}

// Saved cells are "1" and "0"; separators holding neither, and neither holding the other, split
// the saved text back into exactly its rows and cells.
bool roundTrips(const std::string& columnSep, const std::string& rowSep) {
    if (columnSep.empty() || rowSep.empty()) return false;
    if ((columnSep + rowSep).find_first_of("01") != std::string::npos) return false;
    return columnSep.find(rowSep) == std::string::npos && rowSep.find(columnSep) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int32_t columns = data[0] % 64 + 1, rows = data[1] % 64 + 1;
    std::string_view in(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string columnSep(takeUntilZero(in)), rowSep(takeUntilZero(in));
    const std::string text(in);

    kestrune::masks::Grid grid(columns * 4, rows * 3, 4, 3);
    try {
        grid.loadFromString(text, columnSep, rowSep);
    } catch (const std::invalid_argument&) {
        if (!columnSep.empty() && !rowSep.empty()) std::abort();
        return 0;
    }
    if (grid.columns != columns || grid.rows != rows || grid.data.size() != size_t(rows)) std::abort();
    for (const auto& row : grid.data) {
        if (row.size() != size_t(columns)) std::abort();
    }
    if (roundTrips(columnSep, rowSep)) {
        kestrune::masks::Grid again(columns * 4, rows * 3, 4, 3);
        again.loadFromString(grid.saveToString(columnSep, rowSep, "1", "0"), columnSep, rowSep);
        if (again.data != grid.data) std::abort();
    }
    return 0;
}
