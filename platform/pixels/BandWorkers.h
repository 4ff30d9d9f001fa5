#pragma once
// A small pool of threads that share out numbered pieces of one job: the calling thread works
// too, and run() returns when every piece is done. Pieces must not depend on each other.
#include <cstdint>

namespace platform {

// Threads that run() uses, the caller included (at least 1).
int32_t bandWorkerCount();
// Calls task(context, i) once for every i in [0, count), spread over the pool's threads.
void runBands(int32_t count, void (*task)(void* context, int32_t index), void* context);

}  // namespace platform
