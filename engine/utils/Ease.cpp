/*
 * Turns a progress value t, meant to run from 0 to 1, into an eased one. Each Out curve is its In
 * curve turned about the middle, out(t) = 1 - in(1 - t), and each InOut curve runs the In shape
 * over the first half of t and the Out shape over the second. Neither t nor the result is clamped.
 * The shared state is B1 to B6, read by bounceOut, which the other two bounce curves call.
 */
#include "kestrune/engine/utils/Ease.h"

#include <cmath>
#include <numbers>

namespace kestrune::utils {

// Constant-initialised, so they hold their values before the start-up pass sets them again.
double Ease::B1 = 1 / 2.75;
double Ease::B2 = 2 / 2.75;
double Ease::B3 = 1.5 / 2.75;
double Ease::B4 = 2.5 / 2.75;
double Ease::B5 = 2.25 / 2.75;
double Ease::B6 = 2.625 / 2.75;

void Ease::initStatics() {
    B1 = 1 / 2.75;
    B2 = 2 / 2.75;
    B3 = 1.5 / 2.75;
    B4 = 2.5 / 2.75;
    B5 = 2.25 / 2.75;
    B6 = 2.625 / 2.75;
}

double Ease::get_PI() { return std::numbers::pi; }
double Ease::get_PI2() { return std::numbers::pi * 0.5; }
double Ease::get_EL() { return 2 * std::numbers::pi / 0.45; }

double Ease::quadIn(double t) { return t * t; }
double Ease::quadOut(double t) { return -t * (t - 2); }
double Ease::quadInOut(double t) {
    if (t <= 0.5) return t * t * 2;
    double v = t - 1;
    return 1 - v * v * 2;
}

double Ease::cubeIn(double t) { return t * t * t; }
double Ease::cubeOut(double t) {
    double v = t - 1;
    return 1 + v * v * v;
}
double Ease::cubeInOut(double t) {
    if (t <= 0.5) return t * t * t * 4;
    double v = t - 1;
    return 1 + v * v * v * 4;
}

double Ease::quartIn(double t) { return t * t * t * t; }
double Ease::quartOut(double t) {
    double v = t - 1;
    return 1 - v * v * v * v;
}
double Ease::quartInOut(double t) {
    if (t <= 0.5) return t * t * t * t * 8;
    // Maps the upper half of t onto -1 to 0. For t = 0.75 it gives -0.5, so the result is (1 -
    // 0.0625) * 0.5 + 0.5 = 0.96875.
    t = t * 2 - 2;
    return (1 - t * t * t * t) * 0.5 + 0.5;
}

double Ease::quintIn(double t) { return t * t * t * t * t; }
double Ease::quintOut(double t) {
    double v = t - 1;
    return v * v * v * v * v + 1;
}
double Ease::quintInOut(double t) {
    t *= 2;
    if (t < 1) return t * t * t * t * t * 0.5;
    t -= 2;
    return (t * t * t * t * t + 2) * 0.5;
}

double Ease::sineIn(double t) { return 1 - std::cos(get_PI2() * t); }
double Ease::sineOut(double t) { return std::sin(get_PI2() * t); }
double Ease::sineInOut(double t) { return -std::cos(get_PI() * t) * 0.5 + 0.5; }

double Ease::bounceIn(double t) { return 1 - bounceOut(1 - t); }
double Ease::bounceOut(double t) {
    // Four parabolas share the factor 2.75 squared and meet at 1. At t = B1 the first gives 1 and
    // the second 0.25 + 0.75, so changing one constant alone breaks a join.
    if (t < B1) return 7.5625 * t * t;
    if (t < B2) return 7.5625 * (t - B3) * (t - B3) + 0.75;
    if (t < B4) return 7.5625 * (t - B5) * (t - B5) + 0.9375;
    return 7.5625 * (t - B6) * (t - B6) + 0.984375;
}
double Ease::bounceInOut(double t) {
    double u = t * 2;
    if (t < 0.5) return (1 - bounceOut(1 - u)) * 0.5;
    return bounceOut(u - 1) * 0.5 + 0.5;
}

double Ease::circIn(double t) { return -(std::sqrt(1 - t * t) - 1); }
double Ease::circOut(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double Ease::circInOut(double t) {
    if (t <= 0.5) return (std::sqrt(1 - t * t * 4) - 1) * -0.5;
    double v = t * 2 - 2;
    return (std::sqrt(1 - v * v) + 1) * 0.5;
}

double Ease::expoIn(double t) { return std::pow(2, 10 * (t - 1)); }
double Ease::expoOut(double t) { return 1 - std::pow(2, -10 * t); }
double Ease::expoInOut(double t) {
    double u = t * 2;
    if (t < 0.5) return std::pow(2, 10 * (u - 1)) * 0.5;
    return (2 - std::pow(2, -10 * (u - 1))) * 0.5;
}

// The two factors differ by 1, so t = 1 gives 1. Below about t = 0.63 the bracket is negative, and
// the curve dips to about -0.1 near t = 0.42.
double Ease::backIn(double t) { return t * t * (2.70158 * t - 1.70158); }
double Ease::backOut(double t) {
    t -= 1;
    return 1 - t * t * (-2.70158 * t - 1.70158);
}
double Ease::backInOut(double t) {
    t *= 2;
    if (t < 1) return t * t * (2.70158 * t - 1.70158) * 0.5;
    t -= 2;
    return 0.5 + 0.5 * (1 - t * t * (-2.70158 * t - 1.70158));
}

}  // namespace kestrune::utils
