#pragma once
// The engine's global facade: sizes, timing, the current engine, scene, screen, stage and
// camera, the render mode, the global tweener, shared scratch objects, the console handle, the
// sound settings and the engine's Park-Miller generator. Statics only; initStatics() sets the
// initial values in start-up's ordered pass.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/RenderMode.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "engine/tweens/TweenOptions.h"

namespace kestrune {

class Engine;
class Entity;
class Scene;
class Screen;
class Tweener;
namespace debug {
class Console;
}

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
    static std::shared_ptr<Scene> set_world(std::shared_ptr<Scene> value) { return set_scene(std::move(value)); }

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
