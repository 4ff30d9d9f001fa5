#include "kestrune/platform/runtime/Trace.h"

#include <cstdio>

namespace platform {

namespace {
// Never destroyed: destructors that run while the program exits (a console putting back the
// function it replaced, a library warning) still reach it.
TraceFunction& current() {
    static auto* fn = new TraceFunction(defaultTrace);
    return *fn;
}
}  // namespace

std::string formatTraceLine(const std::string& value, const PosInfos* pos) {
    // Without a position, "hi" becomes "?:0: hi".
    std::string line = pos ? pos->fileName : std::string("?");
    line += ':';
    line += std::to_string(pos ? pos->lineNumber : 0);
    line += ": ";
    line += value;
    line += '\n';
    return line;
}

void defaultTrace(const std::string& value, const PosInfos* pos) {
    // The message is an argument, never the format.
    std::fprintf(stdout, "%s:%d: %s\n", pos ? pos->fileName.c_str() : "?", pos ? pos->lineNumber : 0,
                 value.c_str());
    std::fflush(stdout);
}

void trace(const std::string& value, const PosInfos* pos) { current()(value, pos); }
void trace(const std::string& value, const PosInfos& pos) { current()(value, &pos); }

// Refers to the live function, so copy it before setTraceFunction if it is to be restored later.
const TraceFunction& getTraceFunction() { return current(); }

// Calling an empty std::function would throw, so current() never holds one.
void setTraceFunction(TraceFunction fn) { current() = fn ? std::move(fn) : TraceFunction(defaultTrace); }

}  // namespace platform
