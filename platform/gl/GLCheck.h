#pragma once
// GL error checking. In debug builds every call wrapped in KES_GL drains glGetError and reports
// each error with the call and its place on standard error; release builds only make the call.
#include <cstdint>

namespace platform::gl {

// Reads every pending GL error; reports them when where is given. Returns how many there were.
int32_t drainErrors(const char* call = nullptr, const char* file = nullptr, int line = 0);

// Errors reported by KES_GL since the process started (tests check that it stays 0).
int64_t reportedErrors();

}  // namespace platform::gl

#ifndef NDEBUG
#define KES_GL(call)                                            \
    do {                                                        \
        call;                                                   \
        ::platform::gl::drainErrors(#call, __FILE__, __LINE__); \
    } while (0)
#else
#define KES_GL(call) \
    do {             \
        call;        \
    } while (0)
#endif
