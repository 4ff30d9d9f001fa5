#pragma once
// Number conversions with defined results for every input: the int() of the engine's arithmetic
// and the text form of a Float used by traces, the console and toString.
#include <cstdint>
#include <string>

namespace platform {

// Truncates toward zero. NaN gives 0; values beyond the 32-bit range (infinities included)
// give the nearest end of the range.
int32_t toInt(double v);

// Rounds down (toward negative infinity) with the same defined results as toInt.
int32_t floorInt(double v);

// A 64-bit sum or position brought back to the nearest value of the 32-bit range.
inline int32_t clampInt(int64_t v) {
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// Shortest text that reads back as the same double; whole numbers carry no ".0".
// NaN gives "NaN", infinities "Infinity" and "-Infinity".
std::string floatToString(double v);

}  // namespace platform
