#pragma once
// The one place where the layer's units meet Box2D's. The interface works in pixels, seconds and
// radians, with masses in density x px^2; Box2D runs in metres at a fixed 32 px = 1 m, where its
// tolerances (slop, maximum translation per step) suit bodies of the game's size and speed.

namespace physics {

inline constexpr double PIXELS_PER_METRE = 32.0;

// Lengths, positions and velocities.
constexpr double toMetres(double px) { return px / PIXELS_PER_METRE; }
constexpr double toPixels(double metres) { return metres * PIXELS_PER_METRE; }

// Densities pass to Box2D unchanged: a density d gives a disc of radius r the mass d * pi * r^2
// here (px^2) and d * pi * (r / 32)^2 kg there, so Box2D's masses are ours divided by 32^2, and
// an impulse (mass x velocity) is ours divided by 32^3.
constexpr double toNewtonSeconds(double impulse) {
    return impulse / (PIXELS_PER_METRE * PIXELS_PER_METRE * PIXELS_PER_METRE);
}

// Inputs beyond this magnitude (px, px/s, rad, rad/s, s) are refused: Box2D keeps floats, and a
// value that overflows one turns into an infinity inside the solver.
inline constexpr double MAX_MAGNITUDE = 1e9;

}  // namespace physics
