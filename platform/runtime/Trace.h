#pragma once
// The replaceable diagnostic output. The default function prints "%s:%d: %s\n" to standard
// output; the debug console swaps in its own and restores this one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct PosInfos {
    std::string fileName;
    int32_t lineNumber = 0;
    std::string className;
    std::string methodName;
};

// value is the text form of the traced value ("null" for a null value).
using TraceFunction = std::function<void(const std::string& value, const PosInfos* pos)>;

void trace(const std::string& value, const PosInfos* pos = nullptr);
void trace(const std::string& value, const PosInfos& pos);

const TraceFunction& getTraceFunction();
void setTraceFunction(TraceFunction fn);  // an empty function puts the default back

// The default trace function and the line it writes.
void defaultTrace(const std::string& value, const PosInfos* pos);
std::string formatTraceLine(const std::string& value, const PosInfos* pos);

}  // namespace platform

// Traces with the call site's file and line.
#define KES_TRACE(msg) ::platform::trace((msg), ::platform::PosInfos{__FILE__, __LINE__, "", __func__})
