/*
 * Holds the engine's global state and the functions that change it. At load the shared pointers
 * are null, so initStatics must run before the camera, the scratch objects or the global tweener
 * are used; the engine, stage, screen and bounds are left null even then. Setters bring sound and
 * seed values into range before storing them, and resize derives the logical size from the
 * screen's scale. Tweens and alarms end up on a Tweener, and a delayed tween is an alarm that
 * calls tween again.
 */
#include "kestrune/engine/Kes.h"

#include <cmath>
#include <numbers>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/Tweener.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/engine/tweens/TweenOptions.h"
#include "kestrune/engine/tweens/misc/Alarm.h"
#include "kestrune/engine/tweens/misc/MultiVarTween.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/Float.h"
#include "kestrune/platform/runtime/GeneralRandom.h"

namespace kestrune {

std::string Kes::VERSION;
int32_t Kes::blackColor = 0;
int32_t Kes::width = 0;
int32_t Kes::height = 0;
int32_t Kes::windowWidth = 0;
int32_t Kes::windowHeight = 0;
bool Kes::fixed = false;
double Kes::frameRate = 0;
double Kes::assignedFrameRate = 0;
double Kes::elapsed = 0;
double Kes::rate = 1;
std::shared_ptr<Screen> Kes::screen;
std::shared_ptr<platform::BitmapData> Kes::buffer;
std::shared_ptr<platform::Rectangle> Kes::bounds;
std::string Kes::defaultFont;
std::shared_ptr<platform::Point> Kes::camera;
std::shared_ptr<Tweener> Kes::tweener;
bool Kes::focused = false;
double Kes::halfWidth = 0;
double Kes::halfHeight = 0;
std::vector<int32_t> Kes::orientations;
RenderMode Kes::renderMode = RenderMode::HARDWARE;
bool Kes::renderModeSet = false;
int32_t Kes::randomSeed = 0;
std::shared_ptr<debug::Console> Kes::_console;
double Kes::_time = 0;
double Kes::_updateTime = 0;
double Kes::_renderTime = 0;
double Kes::_gameTime = 0;
double Kes::_systemTime = 0;
std::map<std::string, std::shared_ptr<platform::BitmapData>> Kes::_bitmap;
int32_t Kes::_seed = 0;
double Kes::_volume = 1;
double Kes::_pan = 0;
SoundTransform Kes::_soundTransform;
platform::Stage* Kes::stage = nullptr;
Engine* Kes::engine = nullptr;
std::shared_ptr<platform::Point> Kes::point;
std::shared_ptr<platform::Point> Kes::point2;
std::shared_ptr<platform::Point> Kes::zero;
std::shared_ptr<platform::Rectangle> Kes::rect;
std::shared_ptr<platform::Matrix> Kes::matrix;
std::shared_ptr<platform::Sprite> Kes::sprite;
std::shared_ptr<Entity> Kes::entity;

// Camera, tweener and scratch objects are replaced, not cleared, so a pointer taken before a
// second pass no longer refers to the current one. Stage and engine are not owned, so they are
// only forgotten.
void Kes::initStatics() {
    frameRate = 0;
    rate = 1;
    VERSION = "2.5.3";
    blackColor = 0;
    defaultFont = "font/04B_03__.ttf";
    camera = std::make_shared<platform::Point>();
    tweener = std::make_shared<Tweener>();
    focused = false;
    orientations.clear();
    randomSeed = 0;
    _bitmap.clear();
    _volume = 1;
    _pan = 0;
    _seed = 0;
    _soundTransform = SoundTransform{};
    point = std::make_shared<platform::Point>();
    point2 = std::make_shared<platform::Point>();
    zero = std::make_shared<platform::Point>();
    rect = std::make_shared<platform::Rectangle>();
    matrix = std::make_shared<platform::Matrix>();
    sprite = std::make_shared<platform::Sprite>();
    // Statics the initialiser leaves alone start at 0, false or null; a test that runs the pass
    // again gets them back too.
    width = height = windowWidth = windowHeight = 0;
    fixed = false;
    assignedFrameRate = 0;
    elapsed = 0;
    screen.reset();
    buffer.reset();
    bounds.reset();
    halfWidth = halfHeight = 0;
    renderMode = RenderMode::HARDWARE;
    renderModeSet = false;
    _console.reset();
    _time = _updateTime = _renderTime = _gameTime = _systemTime = 0;
    stage = nullptr;
    engine = nullptr;
    entity.reset();
}

// Needs engine to be set; there is no fallback for null.
std::shared_ptr<Scene> Kes::get_scene() { return engine->get_scene(); }

std::shared_ptr<Scene> Kes::set_scene(std::shared_ptr<Scene> value) {
    return engine->set_scene(std::move(value));
}

// The mode is stored before the screen is touched, so init or the constructor already finds the
// new value. An existing screen is kept and set up again, which leaves pointers to it valid.
RenderMode Kes::set_renderMode(RenderMode value) {
    renderMode = value;
    renderModeSet = true;
    if (screen) {
        screen->init();
    } else {
        screen = std::make_shared<Screen>();
    }
    return value;
}

bool Kes::get_fullscreen() {
    return stage && stage->get_displayState() == platform::StageDisplayState::FULL_SCREEN;
}

// Returns the requested value even without a stage, in which case get_fullscreen still answers
// false.
bool Kes::set_fullscreen(bool value) {
    if (stage) {
        stage->set_displayState(value ? platform::StageDisplayState::FULL_SCREEN
                                      : platform::StageDisplayState::NORMAL);
    }
    return value;
}

double Kes::set_volume(double value) {
    // NaN must be caught first: it passes the range test and differs from any stored value, so it
    // would be kept.
    if (std::isnan(value)) return _volume;
    // Only the lower end is limited: -0.2 becomes 0, while 1.5 stays 1.5.
    if (value < 0) value = 0;
    if (value != _volume) {
        _volume = value;
        _soundTransform.volume = value;
    }
    return _volume;
}

double Kes::set_pan(double value) {
    if (std::isnan(value)) return _pan;
    // Limits the pan to [-1, 1], so 3 is stored as 1.
    if (value < -1) value = -1;
    if (value > 1) value = 1;
    if (value != _pan) {
        _pan = value;
        _soundTransform.pan = value;
    }
    return _pan;
}

int32_t Kes::set_randomSeed(int32_t value) {
    double d = static_cast<double>(value);
    // The seed must stay in 1 to 2147483646: 0 and 2147483647 are both 0 modulo 2147483647, and
    // the generator could never leave 0. randomSeed keeps the starting value while _seed moves on.
    if (d < 1) d = 1;
    if (d > 2147483646) d = 2147483646;
    _seed = randomSeed = platform::toInt(d);
    return _seed;
}

void Kes::randomizeSeed() {
    // A drawn value of 0 is raised to 1 by set_randomSeed.
    set_randomSeed(platform::toInt(platform::GeneralRandom::nextFloat() * 2147483647.0));
}

double Kes::nextRandom() {
    // The product stays below 2^53, so the double holds it exactly; 32-bit arithmetic would
    // overflow. Seed 1 gives 16807, then 282475249. The 0 left by initStatics repeats itself until
    // a seed is set.
    _seed = platform::toInt(std::fmod(static_cast<double>(_seed) * 16807.0, 2147483647.0));
    return static_cast<double>(_seed) / 2147483647.0;
}

double Kes::get_random() { return nextRandom(); }

// Spends one generator step even when amount is 0, which keeps the sequence in step.
int32_t Kes::rand(int32_t amount) { return platform::toInt(nextRandom() * static_cast<double>(amount)); }

std::shared_ptr<debug::Console> Kes::get_console() {
    // The first request creates the console, and from then on consoleEnabled answers true.
    if (!_console) _console = std::make_shared<debug::Console>();
    return _console;
}

void Kes::resize(int32_t w, int32_t h) {
    // A zero or unusable scale (a 0 x 0 window) would divide by zero: such a resize is ignored.
    if (!(screen->fullScaleX > 0) || !(screen->fullScaleY > 0) || !std::isfinite(screen->fullScaleX) ||
        !std::isfinite(screen->fullScaleY) || w <= 0 || h <= 0) {
        return;
    }
    // With a scale of 2, a window 800 wide gives width 400 and halfWidth 200.
    width = platform::toInt(w / screen->fullScaleX);
    height = platform::toInt(h / screen->fullScaleY);
    halfWidth = width * 0.5;
    halfHeight = height * 0.5;
    // Changed in place, so holders of the shared rectangle see the new size; screen and bounds
    // must exist by now.
    bounds->width = width;
    bounds->height = height;
    screen->resize();
}

// The stage takes the new size even when resize then ignores it.
void Kes::resizeStage(int32_t w, int32_t h) {
    if (stage) stage->resize(w, h);
    resize(w, h);
}

// Writes into the shared point, so code holding Kes::camera sees the move.
void Kes::setCamera(double x, double y) {
    camera->x = x;
    camera->y = y;
}

void Kes::resetCamera() {
    camera->x = 0;
    camera->y = 0;
}

// Negative because y points down: a downward direction has the atan2 angle pi/2, which becomes -90
// degrees.
double Kes::get_DEG() { return -180 / std::numbers::pi; }
double Kes::get_RAD() { return std::numbers::pi / -180; }

std::shared_ptr<tweens::misc::MultiVarTween> Kes::tween(const std::shared_ptr<platform::Object>& object,
                                                        const platform::Record* values, double duration,
                                                        tweens::TweenOptions* options) {
    // Tests whether a delay is present, not its size, so a delay of 0 also goes through an alarm.
    if (options && options->delay) {
        double delay = *options->delay;
        // Cleared before the copy below; otherwise the alarm's call would find the delay again and
        // keep postponing the tween. The caller's options lose it too.
        options->delay.reset();
        // The alarm outlives this call: it keeps its own copies of the arguments.
        auto later = std::make_shared<tweens::TweenOptions>(*options);
        std::shared_ptr<platform::Record> laterValues;
        if (values) laterValues = std::make_shared<platform::Record>(*values);
        // The captured pointer keeps object alive until the alarm is done. The wait runs on
        // Kes::tweener even if options names another tweener, which applies only to the tween
        // itself.
        alarm(delay, [object, laterValues, duration, later](platform::Event&) {
            tween(object, laterValues.get(), duration, later.get());
        });
        return nullptr;
    }

    TweenType type = TweenType::OneShot;
    platform::Listener complete;
    EaseFunction ease;
    // The owner is the tweener in options, else the object itself if it is a Tweener, else the
    // global one.
    std::shared_ptr<Tweener> owner = std::dynamic_pointer_cast<Tweener>(object);
    if (!owner) owner = tweener;
    if (options) {
        if (options->type) type = *options->type;
        if (options->complete) complete = options->complete;
        if (options->ease) ease = options->ease;
        if (options->tweener) owner = options->tweener;
    }

    auto t = std::make_shared<tweens::misc::MultiVarTween>(std::move(complete), type);
    // The run is set up before addTween starts it.
    t->tween(object, values, duration, std::move(ease));
    if (duration == 0) {
        // tween() has already ended the run and sent "finish"; starting it again would send a
        // second one. A one-shot that has ended leaves its owner, so it is not listed at all.
        if (type != TweenType::OneShot) owner->addTween(t, false);
        return t;
    }
    owner->addTween(t, true);
    return t;
}

std::shared_ptr<tweens::misc::Alarm> Kes::alarm(double delay, platform::Listener complete,
                                                std::optional<TweenType> type,
                                                std::shared_ptr<Tweener> owner) {
    // The callback is moved into the alarm; with no owner given, the global tweener must already
    // exist.
    auto a =
        std::make_shared<tweens::misc::Alarm>(delay, std::move(complete), type.value_or(TweenType::OneShot));
    (owner ? owner : tweener)->addTween(a, true);
    return a;
}

}  // namespace kestrune
