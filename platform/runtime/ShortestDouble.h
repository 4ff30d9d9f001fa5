#pragma once
// The shortest text that reads back as the same double, in the form std::to_chars(first, last,
// double) gives: fixed or scientific, whichever is shorter (fixed on a tie), e.g. "0.1", "1e+22",
// "1.5e-07", "-123.25". Built on snprintf and strtod, for C++ libraries that lack the
// floating-point to_chars; floatToString uses the library's own where it has one.
#include <cstddef>

namespace platform {

// Writes the text of a finite v into out (at least 32 bytes) and returns its length. Infinities
// and NaN are the caller's to handle.
size_t shortestDouble(double v, char* out);

}  // namespace platform
