#pragma once
// Whether enabling the console routes the program's trace lines into its log.
#include <cstdint>

namespace kestrune::debug {

enum class TraceCapture : int32_t { No = 0, Yes = 1 };

}  // namespace kestrune::debug
