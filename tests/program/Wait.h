#pragma once
// Polling with a time limit, for conditions a test waits on in another process.
#include <chrono>
#include <thread>

template <class F>
bool waitUntil(F condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
