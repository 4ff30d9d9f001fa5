#pragma once
// The engine's global facade: sizes, timing, the current engine, scene, screen, stage and
// camera, the render mode, the global tweener, shared scratch objects, the console handle, the
// sound settings and the engine's Park-Miller generator. Statics only; initStatics() sets the
// initial values in start-up's ordered pass.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "kestrune/engine/RenderMode.h"
#include "kestrune/engine/TweenType.h"
#include "kestrune/platform/events/EventDispatcher.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Float.h"

namespace platform {
class BitmapData;
class Object;
class Record;
class Sprite;
class Stage;
}  // namespace platform

namespace kestrune::tweens {
struct TweenOptions;
namespace misc {
class Alarm;
class MultiVarTween;
}  // namespace misc
}  // namespace kestrune::tweens

namespace kestrune {

class Engine;
class Entity;
class Scene;
class Screen;
class Tweener;
namespace debug {
class Console;
}

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace detail

// The global sound transform; only its fields are written, nothing is played.
struct SoundTransform {
    double volume = 1;
    double pan = 0;
};

class Kes {
public:
    static std::string VERSION;
    static double get_NUMBER_MAX_VALUE() { return 179 * 1e306; }
    static constexpr int32_t INT_MIN_VALUE = -2147483647 - 1;
    static constexpr int32_t INT_MAX_VALUE = 2147483647;
    static int32_t blackColor;

    static int32_t width;
    static int32_t height;
    static int32_t windowWidth;
    static int32_t windowHeight;
    static bool fixed;
    static double frameRate;
    static double assignedFrameRate;
    static double elapsed;
    static double rate;
    static std::shared_ptr<Screen> screen;
    static std::shared_ptr<platform::BitmapData> buffer;
    static std::shared_ptr<platform::Rectangle> bounds;
    static std::string defaultFont;
    static std::shared_ptr<platform::Point> camera;
    static std::shared_ptr<Tweener> tweener;
    static bool focused;
    static double halfWidth;
    static double halfHeight;
    static std::vector<int32_t> orientations;
    static RenderMode renderMode;
    static bool renderModeSet;  // false until the engine or set_renderMode gives one

    static std::shared_ptr<Scene> get_scene();
    static std::shared_ptr<Scene> set_scene(std::shared_ptr<Scene> value);
    static std::shared_ptr<Scene> get_world() { return get_scene(); }
    static std::shared_ptr<Scene> set_world(std::shared_ptr<Scene> value) {
        return set_scene(std::move(value));
    }

    static RenderMode set_renderMode(RenderMode value);

    static bool get_fullscreen();
    static bool set_fullscreen(bool value);

    static double get_volume() { return _volume; }
    static double set_volume(double value);
    static double get_pan() { return _pan; }
    static double set_pan(double value);

    static int32_t randomSeed;
    static int32_t set_randomSeed(int32_t value);
    static void randomizeSeed();
    static double get_random();
    static int32_t rand(int32_t amount);
    // One step of the generator: advances _seed and returns its value in [0, 1).
    static double nextRandom();

    static std::shared_ptr<debug::Console> get_console();
    static bool consoleEnabled() { return _console != nullptr; }

    static void resize(int32_t width, int32_t height);
    static void resizeStage(int32_t width, int32_t height);
    static void setCamera(double x = 0, double y = 0);
    static void resetCamera();

    // Numbers and angles. Angles are in degrees, counter-clockwise on screen (y points down).
    static int32_t sign(double value);
    static double approach(double value, double target, double amount);
    static double lerp(double a, double b, double t = 1);
    // The bounds may come in either order.
    static double clamp(double value, double min, double max);
    static double scale(double value, double min, double max, double min2, double max2);
    static double scaleClamp(double value, double min, double max, double min2, double max2);
    // Rounds half up to 10^-precision.
    static double round(double num, int32_t precision);
    static double distance(double x1, double y1, double x2 = 0, double y2 = 0);
    static double distanceSquared(double x1, double y1, double x2 = 0, double y2 = 0);
    // In [0, 360).
    static double angle(double x1, double y1, double x2, double y2);
    // angle2 - angle1 brought into [-180, 180]; NaN and infinities give NaN.
    static double angleDifference(double angle1, double angle2);
    static double distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                                double h2);
    // The rectangle's edges count as inside.
    static double distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh);

    // Objects moved through their numeric fields "x" and "y" (a missing field reads as 0).
    // stepTowards and anchorTo use the scratch Kes::point.
    static void stepTowards(platform::Object& object, double x, double y, double distance = 1);
    static void anchorTo(platform::Object& object, const platform::Object& anchor, double distance = 0);
    static void angleXY(platform::Object& object, double angle, double length = 1, double x = 0,
                        double y = 0);
    static void rotateAround(platform::Object& object, const platform::Object& anchor, double angle = 0,
                             bool relative = true);
    static void clampInRect(platform::Object& object, double x, double y, double width, double height,
                            double inset = 0);

    // Arrays. choose and shuffle draw from the engine generator (nextRandom).
    template <class T>
    static void clear(std::vector<T>& array) {
        array.clear();
    }
    template <class T>
    static int32_t indexOf(const std::vector<T>& array, const std::type_identity_t<T>& value) {
        auto it = std::find(array.begin(), array.end(), value);
        return it == array.end() ? -1 : static_cast<int32_t>(it - array.begin());
    }
    // An absent current gives the first element; empty options give current back.
    template <class T>
    static T next(const std::type_identity_t<T>& current, const std::vector<T>& options, bool loop = true) {
        if (options.empty()) return current;
        int32_t n = static_cast<int32_t>(options.size());
        int32_t i = indexOf(options, current);
        return options[loop ? (i + 1) % n : std::min(i + 1, n - 1)];
    }
    template <class T>
    static T prev(const std::type_identity_t<T>& current, const std::vector<T>& options, bool loop = true) {
        if (options.empty()) return current;
        int32_t n = static_cast<int32_t>(options.size());
        int32_t i = indexOf(options, current);
        return options[loop ? (i + n - 1) % n : std::max(i - 1, 0)];
    }
    template <class T>
    static T swap(const T& current, const std::type_identity_t<T>& a, const std::type_identity_t<T>& b) {
        return current == a ? b : a;
    }
    // from, from +- (skip + 1), ... up to and including to; a negative skip counts as 0.
    static std::vector<int32_t> frames(int32_t from, int32_t to, int32_t skip = 0);
    // compare(element, key) is positive when the element sorts after the key; an equal key is
    // not inserted again.
    template <class T, class Compare>
    static void insertSortedKey(std::vector<T>& list, const std::type_identity_t<T>& key, Compare compare) {
        int32_t min = 0, max = static_cast<int32_t>(list.size()) - 1, mid = 0;
        decltype(compare(key, key)) result{};
        while (max >= min) {
            mid = min + platform::toInt((max - min) * 0.5);
            result = compare(list[mid], key);
            if (result > 0) {
                max = mid - 1;
            } else if (result < 0) {
                min = mid + 1;
            } else {
                return;
            }
        }
        size_t at = static_cast<size_t>(result > 0 ? mid : mid + 1);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.size())), key);
    }
    // One generator step; throws on an empty array.
    template <class T>
    static T choose(const std::vector<T>& options) {
        if (options.empty()) throw std::runtime_error("Can't choose a random element on an empty array");
        return options[randomIndex(options.size())];
    }
    // One of the arguments, with one generator step.
    template <class T, class... Rest>
    requires(!detail::IsVector<T>::value) static std::common_type_t<T, Rest...> choose(const T& first,
                                                                                       const Rest&... rest) {
        return choose(std::vector<std::common_type_t<T, Rest...>>{first, rest...});
    }
    // n - 1 generator steps for n elements; fewer than two elements take none.
    template <class T>
    static void shuffle(std::vector<T>& array) {
        for (size_t i = array.size(); i-- > 1;) std::swap(array[i], array[randomIndex(i + 1)]);
    }

    // Colours: 0xRRGGBB, or 0xAARRGGBB for colorLerp; hue, saturation and value in [0, 1].
    static uint32_t getColorRGB(int32_t r = 0, int32_t g = 0, int32_t b = 0);
    static int32_t getRed(uint32_t color) { return static_cast<int32_t>((color >> 16) & 0xFF); }
    static int32_t getGreen(uint32_t color) { return static_cast<int32_t>((color >> 8) & 0xFF); }
    static int32_t getBlue(uint32_t color) { return static_cast<int32_t>(color & 0xFF); }
    static uint32_t getColorHSV(double h, double s, double v);
    static double getColorHue(uint32_t color);
    static double getColorSaturation(uint32_t color);
    static double getColorValue(uint32_t color);
    static uint32_t colorLerp(uint32_t fromColor, uint32_t toColor, double t = 1);

    // The bitmap cache by asset id. Misses are loaded uncached from the asset catalogue (null for
    // an id it does not hold); tests may install another loader (an empty one restores this).
    using BitmapLoader = std::function<std::shared_ptr<platform::BitmapData>(const std::string& id)>;
    static void setBitmapLoader(BitmapLoader loader);
    static std::shared_ptr<platform::BitmapData> getBitmap(const std::string& source);
    static void overwriteBitmapCache(const std::string& name, std::shared_ptr<platform::BitmapData> data);
    static bool removeBitmap(const std::string& name);
    // Not cached.
    static std::shared_ptr<platform::BitmapData> createBitmap(int32_t width, int32_t height,
                                                              bool transparent = false, uint32_t color = 0);

    // Hand their arguments, as text, to the console when one exists; they never create it.
    template <class... A>
    static void log(const A&... values) {
        logValues({logText(values)...});
    }
    template <class... A>
    static void watch(const A&... names) {
        watchValues({logText(names)...});
    }
    static void logValues(const std::vector<std::string>& values);
    static void watchValues(const std::vector<std::string>& names);

    // Wall-clock seconds since the previous mark; sets the mark.
    static double timeFlag();
    static double set_time(double value);

    // An index below size from one generator step.
    static size_t randomIndex(size_t size) {
        size_t i = static_cast<size_t>(platform::toInt(nextRandom() * static_cast<double>(size)));
        return std::min(i, size - 1);
    }
    template <class T>
    static std::string logText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return platform::floatToString(static_cast<double>(value));
        } else if constexpr (std::is_null_pointer_v<T>) {
            return "null";
        } else {
            return std::string(value);
        }
    }

    static double get_DEG();
    static double get_RAD();

    static std::shared_ptr<debug::Console> _console;
    static double _time;
    static double _updateTime;
    static double _renderTime;
    static double _gameTime;
    static double _systemTime;
    static std::map<std::string, std::shared_ptr<platform::BitmapData>> _bitmap;
    static int32_t _seed;
    static double _volume;
    static double _pan;
    static SoundTransform _soundTransform;

    static platform::Stage* stage;  // not owned: the stage outlives the engine
    static Engine* engine;          // not owned: the display root holds the engine
    static std::shared_ptr<platform::Point> point;
    static std::shared_ptr<platform::Point> point2;
    static std::shared_ptr<platform::Point> zero;
    static std::shared_ptr<platform::Rectangle> rect;
    static std::shared_ptr<platform::Matrix> matrix;
    static std::shared_ptr<platform::Sprite> sprite;
    static std::shared_ptr<Entity> entity;

    // The static initialiser; also returns every static to its start-up value (tests).
    static void initStatics();

    // Creates and starts a MultiVarTween that moves the fields of object named in values to
    // the values given there. With a delay in options, the delay is taken out of options, an
    // alarm on Kes::tweener makes the tween when it ends, and the result is null.
    static std::shared_ptr<tweens::misc::MultiVarTween> tween(const std::shared_ptr<platform::Object>& object,
                                                              const platform::Record* values, double duration,
                                                              tweens::TweenOptions* options = nullptr);
    // A started Alarm on tweener (Kes::tweener when null); no type means OneShot.
    static std::shared_ptr<tweens::misc::Alarm> alarm(double delay, platform::Listener complete,
                                                      std::optional<TweenType> type = std::nullopt,
                                                      std::shared_ptr<Tweener> tweener = nullptr);
};

}  // namespace kestrune
