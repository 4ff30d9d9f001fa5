// Kes's maths, position, array, colour, bitmap-cache, log and time operations.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Position.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune {

using platform::Object;
using platform::toInt;

namespace {

// Both factors are negative because y grows downwards on screen: positive angles then turn
// counterclockwise, and angle and angleXY stay inverses of each other. Changing one sign alone
// would break that.
constexpr double kToRadians = std::numbers::pi / -180;
constexpr double kToDegrees = -180 / std::numbers::pi;

void setXY(Object& o, double x, double y) {
    Position::set_x(o, x);
    Position::set_y(o, y);
}

// The static is built on the first call, so it is ready however early a loader is set.
// setBitmapLoader and getBitmap share this one instance.
Kes::BitmapLoader& bitmapLoader() {
    static Kes::BitmapLoader loader;
    return loader;
}

}  // namespace

int32_t Kes::sign(double value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Values within amount of the target snap to it, so repeated calls settle instead of oscillating:
// from 0 towards 10 by 3 gives 3, 6, 9, 10. amount is taken as non-negative.
double Kes::approach(double value, double target, double amount) {
    if (value < target - amount) return value + amount;
    if (value > target + amount) return value - amount;
    return target;
}

// t is not limited, so values outside 0 to 1 extrapolate: lerp(10, 20, 1.5) is 25.
double Kes::lerp(double a, double b, double t) { return a + (b - a) * t; }

double Kes::clamp(double value, double min, double max) {
    // Bounds may come in either order; scaleClamp with a descending output range and clampInRect
    // with a large inset depend on this.
    if (max <= min) std::swap(min, max);
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// min and max must differ, since their difference is the divisor. Input outside the range maps
// outside the output range: 15 from 0..10 to 0..100 gives 150.
double Kes::scale(double value, double min, double max, double min2, double max2) {
    return min2 + ((value - min) / (max - min)) * (max2 - min2);
}

double Kes::scaleClamp(double value, double min, double max, double min2, double max2) {
    return clamp(scale(value, min, max, min2, max2), min2, max2);
}

// A negative precision rounds to the left of the decimal point: 1260 at -2 scales to 12.6, rounds
// to 13 and returns 1300.
double Kes::round(double num, int32_t precision) {
    double c = std::pow(10.0, precision);
    // Rounding to a power of ten below the smallest double: every finite number becomes 0.
    if (c == 0) return std::isfinite(num) ? 0.0 : num;
    double s = num * c;
    // Past 2^52 a double holds no fraction: num is already whole at this precision. The
    // rounding stays in double so that results beyond the 32-bit range are right, not clipped.
    if (!std::isfinite(s) || std::fabs(s) >= 4503599627370496.0) return num;
    // Halves go towards positive infinity, so at precision 0, 2.5 becomes 3 and -2.5 becomes -2.
    return std::floor(s + 0.5) / c;
}

double Kes::distance(double x1, double y1, double x2, double y2) {
    return std::sqrt(distanceSquared(x1, y1, x2, y2));
}

double Kes::distanceSquared(double x1, double y1, double x2, double y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

// Returns degrees from 0 up to 360. From (0, 0), the point (0, -10) above is at 90, while (0, 10)
// gives -90 and so 270.
double Kes::angle(double x1, double y1, double x2, double y2) {
    double a = std::atan2(y2 - y1, x2 - x1) * kToDegrees;
    return a < 0 ? a + 360 : a;
}

// The signed shortest turn from angle1 to angle2, within -180 to 180: from 350 to 10 the
// difference is -340, and one step makes it 20.
double Kes::angleDifference(double angle1, double angle2) {
    double d = angle2 - angle1;
    // Stepping by 360 never ends for infinities and crawls for huge values: beyond a few turns
    // the remainder is taken first. Within them the steps run as they are, exactly.
    if (!(std::fabs(d) <= 360.0 * 64)) d = std::fmod(d, 360.0);  // NaN and infinities give NaN
    while (d < -180) d += 360;
    while (d > 180) d -= 360;
    return d;
}

double Kes::distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                          double h2) {
    // When the horizontal spans overlap, the gap is purely vertical, or 0 if the vertical spans
    // overlap too. The next block is the same with the axes exchanged.
    if (x1 < x2 + w2 && x2 < x1 + w1) {
        if (y1 < y2 + h2 && y2 < y1 + h1) return 0;
        if (y1 > y2) return y1 - (y2 + h2);
        return y2 - (y1 + h1);
    }
    if (y1 < y2 + h2 && y2 < y1 + h1) {
        if (x1 > x2) return x1 - (x2 + w2);
        return x2 - (x1 + w1);
    }
    // Only diagonal neighbours get here, so the nearest points are corners. A gap may come out
    // negative, which squaring removes. Two 10 by 10 boxes at (0, 0) and (13, 14) have gaps 3 and
    // 4, so the distance is 5.
    double dx = x2 < x1 ? x2 + w2 - x1 : x2 - (x1 + w1);
    double dy = y2 < y1 ? y2 + h2 - y1 : y2 - (y1 + h1);
    return std::sqrt(dx * dx + dy * dy);
}

// Edges count as inside here. The cases follow distanceRects: inside, beside one edge, then
// nearest corner.
double Kes::distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh) {
    if (px >= rx && px <= rx + rw) {
        if (py >= ry && py <= ry + rh) return 0;
        if (py > ry) return py - (ry + rh);
        return ry - py;
    }
    if (py >= ry && py <= ry + rh) {
        if (px > rx) return px - (rx + rw);
        return rx - px;
    }
    double dx = px > rx ? rx + rw - px : rx - px;
    double dy = py > ry ? ry + rh - py : ry - py;
    return std::sqrt(dx * dx + dy * dy);
}

void Kes::stepTowards(Object& object, double x, double y, double distance) {
    double ox = Position::get_x(object), oy = Position::get_y(object);
    // point is a shared scratch vector that anchorTo overwrites too, so its contents must not be
    // relied on between calls.
    point->setTo(x - ox, y - oy);
    // Landing exactly on the target prevents overshoot and, for a non-negative distance, keeps a
    // zero vector from being normalized. Otherwise, from (0, 0) towards (30, 40) by 10, the object
    // moves to (6, 8).
    if (point->get_length() <= distance) {
        setXY(object, x, y);
        return;
    }
    point->normalize(distance);
    setXY(object, ox + point->x, oy + point->y);
}

// Works like a leash: an object within distance keeps its place, a farther one is pulled straight
// in towards the anchor until it is exactly distance away.
void Kes::anchorTo(Object& object, const Object& anchor, double distance) {
    double ax = Position::get_x(anchor), ay = Position::get_y(anchor);
    point->setTo(Position::get_x(object) - ax, Position::get_y(object) - ay);
    if (point->get_length() > distance) point->normalize(distance);
    setXY(object, ax + point->x, ay + point->y);
}

void Kes::angleXY(Object& object, double angle, double length, double x, double y) {
    double r = angle * kToRadians;
    setXY(object, std::cos(r) * length + x, std::sin(r) * length + y);
}

void Kes::rotateAround(Object& object, const Object& anchor, double angle, bool relative) {
    double ax = Position::get_x(anchor), ay = Position::get_y(anchor), ox = Position::get_x(object),
           oy = Position::get_y(object);
    // The parameter hides the method angle, hence the qualified call. With relative set, the turn
    // adds to the current bearing; otherwise angle is the final bearing. The radius d is kept
    // either way.
    if (relative) angle += Kes::angle(ax, ay, ox, oy);
    double d = std::sqrt((ox - ax) * (ox - ax) + (oy - ay) * (oy - ay));
    double r = angle * kToRadians;
    setXY(object, ax + std::cos(r) * d, ay + std::sin(r) * d);
}

// Limits only the object's x and y, not its size. If inset exceeds half the width, the bounds
// cross and clamp swaps them: width 10 with inset 8 allows x + 2 to x + 8.
void Kes::clampInRect(Object& object, double x, double y, double width, double height, double inset) {
    Position::set_x(object, clamp(Position::get_x(object), x + inset, x + width - inset));
    Position::set_y(object, clamp(Position::get_y(object), y + inset, y + height - inset));
}

// Counts up or down, skipping skip values between entries: (0, 6, 1) gives 0, 2, 4, 6, but (5, 0,
// 1) gives 5, 3, 1 because the step misses to. Equal ends give one entry. The 64-bit counter can
// pass the 32-bit limits without overflowing.
std::vector<int32_t> Kes::frames(int32_t from, int32_t to, int32_t skip) {
    // A step of 0 or less would never reach the end.
    int64_t step = int64_t(std::max(skip, 0)) + 1;
    std::vector<int32_t> out;
    if (from < to) {
        for (int64_t v = from; v <= to; v += step) out.push_back(static_cast<int32_t>(v));
    } else {
        for (int64_t v = from; v >= to; v -= step) out.push_back(static_cast<int32_t>(v));
    }
    return out;
}

// Channels must be 0 to 255, as they are not masked and a larger one would spill into its
// neighbour. The top byte stays 0.
uint32_t Kes::getColorRGB(int32_t r, int32_t g, int32_t b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

uint32_t Kes::getColorHSV(double h, double s, double v) {
    // Hue is a fraction of a turn, cut to whole degrees and split into six sectors of 60. Hue 1
    // gives sector 6, which wraps to 0. Hue 0.5 at full saturation and value gives sector 3 with f
    // 0, hence 0x00FFFF.
    double hh = toInt(h * 360) / 60.0;
    int32_t i = platform::floorInt(hh) % 6;
    double f = hh - std::floor(hh);
    double p = v * (1 - s);
    double q = v * (1 - f * s);
    double t = v * (1 - (1 - f) * s);
    double r = 0, g = 0, b = 0;
    switch (i) {
        case 0:
            r = v;
            g = t;
            b = p;
            break;
        case 1:
            r = q;
            g = v;
            b = p;
            break;
        case 2:
            r = p;
            g = v;
            b = t;
            break;
        case 3:
            r = p;
            g = q;
            b = v;
            break;
        case 4:
            r = t;
            g = p;
            b = v;
            break;
        case 5:
            r = v;
            g = p;
            b = q;
            break;
        default:
            break;  // a negative hue
    }
    return getColorRGB(toInt(r * 255), toInt(g * 255), toInt(b * 255));
}

double Kes::getColorHue(uint32_t color) {
    int32_t r = getRed(color), g = getGreen(color), b = getBlue(color);
    int32_t max = std::max({r, g, b}), min = std::min({r, g, b});
    // Greys have no hue, and returning here avoids dividing by zero below.
    if (max == min) return 0;
    double d = max - min;
    // Blue above green makes the first term negative; adding 360 before the remainder brings it
    // into range. The result is a fraction of a turn, as getColorHSV expects.
    if (r == max) return std::fmod((g - b) * 60 / d + 360, 360) / 360;
    if (g == max) return ((b - r) * 60 / d + 120) / 360;
    return ((r - g) * 60 / d + 240) / 360;
}

double Kes::getColorSaturation(uint32_t color) {
    int32_t r = getRed(color), g = getGreen(color), b = getBlue(color);
    int32_t max = std::max({r, g, b}), min = std::min({r, g, b});
    if (max == 0) return 0;
    return static_cast<double>(max - min) / max;
}

double Kes::getColorValue(uint32_t color) {
    return std::max({getRed(color), getGreen(color), getBlue(color)}) / 255.0;
}

uint32_t Kes::colorLerp(uint32_t fromColor, uint32_t toColor, double t) {
    if (t >= 1) return toColor;
    if (t <= 0) return fromColor;
    auto channel = [&](int shift) {
        int32_t a = static_cast<int32_t>((fromColor >> shift) & 0xFF);
        int32_t b = static_cast<int32_t>((toColor >> shift) & 0xFF);
        return static_cast<uint32_t>(a + toInt(t * (b - a))) & 0xFF;
    };
    return (channel(24) << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Bitmaps already cached are kept; the loader affects later misses only. An empty loader brings
// back loading from Assets.
void Kes::setBitmapLoader(BitmapLoader loader) { bitmapLoader() = std::move(loader); }

std::shared_ptr<platform::BitmapData> Kes::getBitmap(const std::string& source) {
    auto it = _bitmap.find(source);
    if (it != _bitmap.end()) return it->second;
    auto& load = bitmapLoader();
    std::shared_ptr<platform::BitmapData> data =
        load ? load(source) : platform::Assets::getBitmapData(source, false);
    // A failed load is not stored, so the next call for the same source tries again.
    if (data) _bitmap[source] = data;
    return data;
}

void Kes::overwriteBitmapCache(const std::string& name, std::shared_ptr<platform::BitmapData> data) {
    removeBitmap(name);
    _bitmap[name] = std::move(data);
}

// Disposes the bitmap itself, not just the cache's reference, so anyone still holding the pointer
// is left with a disposed bitmap. overwriteBitmapCache does this to the entry it replaces.
bool Kes::removeBitmap(const std::string& name) {
    auto it = _bitmap.find(name);
    if (it == _bitmap.end()) return false;
    // An entry can be null, because overwriteBitmapCache stores whatever it is given.
    if (it->second) it->second->dispose();
    _bitmap.erase(it);
    return true;
}

std::shared_ptr<platform::BitmapData> Kes::createBitmap(int32_t width, int32_t height, bool transparent,
                                                        uint32_t color) {
    return std::make_shared<platform::BitmapData>(width, height, transparent, color);
}

void Kes::logValues(const std::vector<std::string>& values) {
    if (_console) _console->log(values);
}

void Kes::watchValues(const std::vector<std::string>& names) {
    if (_console) _console->watch(names);
}

// Returns the seconds since the previous timeFlag or set_time and restarts the measurement: calls
// at 100 and 100.25 make the second return 0.25.
double Kes::timeFlag() {
    double t = platform::Lib::wallSeconds();
    double d = t - _time;
    _time = t;
    return d;
}

double Kes::set_time(double value) {
    _time = value;
    return value;
}

}  // namespace kestrune
