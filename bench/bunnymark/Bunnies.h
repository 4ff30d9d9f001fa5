#pragma once
// The bunnymark scene, shared by the engine's program and the hand-written one so that both move
// the same pictures the same way: N pictures of 32 x 32 pixels with soft, half-transparent edges,
// each starting at its own place and speed, falling, bouncing off the floor and the walls of a
// 640 x 480 window. Also the frame timer both programs report with.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bunnymark {

constexpr int W = 640;
constexpr int H = 480;
constexpr int SIZE = 32;
constexpr int WARMUP_FRAMES = 60;
constexpr int MIN_FRAMES = 300;
constexpr double MIN_SECONDS = 3.0;

struct Bunny {
    float x, y, vx, vy;
};

// Starting state of bunny i: a fixed pseudo-random spread.
inline Bunny start(uint32_t i) {
    uint32_t s = i * 2654435761u + 12345u;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    };
    return Bunny{next() * float(W - SIZE), next() * float(H - SIZE) * 0.5f, next() * 8.0f - 4.0f,
                 next() * 4.0f - 2.0f};
}

// One frame of movement: gravity, then bounces that keep the picture inside the window.
inline void step(Bunny& b) {
    b.x += b.vx;
    b.y += b.vy;
    b.vy += 0.5f;
    if (b.x > float(W - SIZE)) {
        b.vx = -b.vx;
        b.x = float(W - SIZE);
    } else if (b.x < 0) {
        b.vx = -b.vx;
        b.x = 0;
    }
    if (b.y > float(H - SIZE)) {
        b.vy *= -0.85f;
        b.y = float(H - SIZE);
        if (b.vy > -2.0f) b.vy = -8.0f;  // never comes to rest
    } else if (b.y < 0) {
        b.vy = 0;
        b.y = 0;
    }
}

// Straight (not premultiplied) ARGB: an opaque disc with a soft edge whose alpha falls to 0, on
// a transparent square, with a colour gradient so that texture coordinates show.
inline std::vector<uint32_t> picture() {
    std::vector<uint32_t> px(size_t(SIZE) * SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const double dx = x + 0.5 - SIZE / 2.0, dy = y + 0.5 - SIZE / 2.0;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double cover = std::clamp((SIZE / 2.0 - d) / 4.0, 0.0, 1.0);
            const uint32_t a = uint32_t(std::lround(cover * 255));
            const uint32_t r = uint32_t(x * 255 / (SIZE - 1)), g = uint32_t(y * 255 / (SIZE - 1)), b = 160;
            px[size_t(y) * SIZE + x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return px;
}

// Times whole frames, from one call of tick() to the next: skips the warm-up, then gathers at
// least MIN_FRAMES frames and MIN_SECONDS seconds.
class FrameTimer {
public:
    FrameTimer() { ms_.reserve(1 << 16); }
    // True once enough frames are measured.
    bool tick() {
        const auto now = std::chrono::steady_clock::now();
        if (frames_++ > WARMUP_FRAMES) {
            ms_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
            total_ += ms_.back() / 1000.0;
        }
        last_ = now;
        return int(ms_.size()) >= MIN_FRAMES && total_ >= MIN_SECONDS;
    }
    double medianMs() {
        if (ms_.empty()) return 0;
        std::nth_element(ms_.begin(), ms_.begin() + long(ms_.size() / 2), ms_.end());
        return ms_[ms_.size() / 2];
    }

private:
    std::chrono::steady_clock::time_point last_;
    int frames_ = 0;
    double total_ = 0;
    std::vector<double> ms_;
};

// The N argument: a whole number from 1 to 1 000 000, or 0 when it is not one.
inline int parseCount(const char* text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return (end && *end == 0 && n >= 1 && n <= 1000000) ? int(n) : 0;
}

}  // namespace bunnymark
