/*
 * Turns doubles into integers and text, settling the special values before any cast or formatting.
 */
#include "kestrune/platform/runtime/Float.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "kestrune/platform/runtime/ShortestDouble.h"

namespace platform {

int32_t toInt(double v) {
    if (std::isnan(v)) return 0;
    // Limits are tested first because casting a double that does not fit is undefined.
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Gives -2 for -1.5, where toInt alone gives -1.
int32_t floorInt(double v) { return toInt(std::floor(v)); }

std::string floatToString(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return "0";  // also folds -0
    char buf[64];
#ifdef __cpp_lib_to_chars
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so res.ptr marks the end.
    return std::string(buf, res.ptr);
#else
    // A C++ library without the floating-point to_chars (emscripten's libc++).
    return std::string(buf, shortestDouble(v, buf));
#endif
}

}  // namespace platform
