/*
 * Sets up the shared state in Kes, then drives the game loop once the engine is on a stage. The
 * constructor only fills Kes and waits; onStage() does the rest, then starts either a repeating
 * timer (fixed steps) or a per-frame listener (steps as long as the real gap). Both loops run
 * update() and then render(), and put their timings in Kes. Scene changes are only queued on
 * _scenes, and checkScene() carries them out at a set point, so a scene is not swapped halfway
 * through its own update.
 */
#include "kestrune/engine/Engine.h"

#include <algorithm>

#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/Tweener.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/engine/utils/Draw.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune {

using platform::Event;
using platform::Lib;

Engine::Engine(int32_t width, int32_t height, double frameRate, bool fixed,
               std::optional<RenderMode> renderMode) {
    _scene = std::make_shared<Scene>();

    Kes::bounds = std::make_shared<platform::Rectangle>(0, 0, width, height);
    Kes::fixed = fixed;
    Kes::engine = this;
    Kes::assignedFrameRate = frameRate;
    Kes::width = width;
    Kes::height = height;
    Kes::renderMode = renderMode.value_or(RenderMode::HARDWARE);
    Kes::renderModeSet = true;

    if (!Kes::screen) {
        Kes::screen = std::make_shared<Screen>();
    } else {
        Kes::screen->init();
    }

    // 0 stands for "no seed chosen"; a seed set before the engine is made is kept.
    if (Kes::randomSeed == 0) Kes::randomizeSeed();

    Kes::entity = std::make_shared<Entity>();
    Kes::_time = static_cast<double>(Lib::getTimer());

    // Set-up that needs the stage waits for this event. It also lets init() reach a subclass's
    // override, which a call from this constructor would not.
    onStageId_ = addEventListener(Event::ADDED_TO_STAGE, [this](Event&) { onStage(); });
}

namespace {
// The engine whose rotation hook the stage holds: the hook captures it, so it is cleared when that
// engine goes (a later engine may have put its own in place meanwhile).
const Engine* rotateHookOwner = nullptr;
}  // namespace

Engine::~Engine() {
    if (rotateHookOwner == this) {
        platform::Stage::shouldRotateInterface() = nullptr;
        rotateHookOwner = nullptr;
    }
    // The stage listeners and the timer callback capture this, so they have to go before the
    // object does.
    removeStageListeners();
    if (_timer) _timer->stop();
    if (Kes::engine == this) Kes::engine = nullptr;
}

void Engine::attach() { Lib::get_current()->addChild(sharedAs<Engine>()); }

// Also stores the reading in _time, which onTimer() reads back as the latest clock value.
double Engine::now() {
    _time = static_cast<double>(Lib::getTimer());
    return _time;
}

void Engine::onStage() {
    removeEventListener(Event::ADDED_TO_STAGE, onStageId_);
    Kes::stage = get_stage();
    setStageProperties();
    utils::Input::enable();
    checkScene();
    utils::Draw::init();
    init();

    // Milliseconds per frame: 60 frames a second give about 16.67.
    _rate = 1000.0 / Kes::assignedFrameRate;
    if (Kes::fixed) {
        // The most time one tick may catch up on, enough for maxFrameSkip + 1 updates; onTimer()
        // drops the rest.
        _skip = _rate * (maxFrameSkip + 1);
        _last = _prev = static_cast<double>(Lib::getTimer());
        _timer = platform::Timer::repeat(tickRate, [this] { onTimer(); });
    } else {
        _last = static_cast<double>(Lib::getTimer());
        enterFrameId_ = addEventListener(Event::ENTER_FRAME, [this](Event&) { onEnterFrame(); });
    }
}

void Engine::setStageProperties() {
    platform::Stage* stage = get_stage();
    stage->set_frameRate(Kes::assignedFrameRate);
    stage->set_align(platform::StageAlign::TOP_LEFT);
    stage->set_quality(platform::StageQuality::HIGH);
    stage->set_scaleMode(platform::StageScaleMode::NO_SCALE);
    stage->set_displayState(platform::StageDisplayState::NORMAL);
    Kes::windowWidth = stage->get_stageWidth();
    Kes::windowHeight = stage->get_stageHeight();

    resize();

    // Clears earlier registrations first, so running this again does not make each event fire
    // twice.
    removeStageListeners();
    auto listen = [&](const char* type, std::function<void()> fn) {
        platform::ListenerId id = stage->addEventListener(type, [fn = std::move(fn)](Event&) { fn(); });
        // The stage is held weakly: the record neither keeps it alive nor dangles if it goes
        // first.
        stageListeners_.push_back({stage->weak_from_this(), type, id});
    };
    listen(Event::RESIZE, [this] { resize(); });
    listen(Event::ACTIVATE, [this] {
        Kes::focused = true;
        focusGained();
        _scene->focusGained();
    });
    listen(Event::DEACTIVATE, [this] {
        Kes::focused = false;
        focusLost();
        _scene->focusLost();
    });

    platform::Stage::shouldRotateInterface() = [this](int32_t orientation) {
        auto& o = Kes::orientations;
        if (std::find(o.begin(), o.end(), orientation) == o.end()) return false;
        // A turn swaps the game's sides, say 640 x 480 to 480 x 640, before resize() works out the
        // scales from them.
        std::swap(Kes::width, Kes::height);
        resize();
        return true;
    };
    rotateHookOwner = this;
}

void Engine::removeStageListeners() {
    for (auto& l : stageListeners_) {
        if (auto s = l.stage.lock()) static_cast<platform::Stage&>(*s).removeEventListener(l.type, l.id);
    }
    stageListeners_.clear();
}

void Engine::resize() {
    platform::Stage* stage = get_stage();
    if (!stage) return;
    int32_t sw = stage->get_stageWidth(), sh = stage->get_stageHeight();
    // A window with no area (minimised, or 0 x 0) leaves the sizes as they are.
    if (sw <= 0 || sh <= 0) return;
    // A game size of 0 takes the window's size, once; later resizes change the scale instead. A
    // 640 wide game in a 1280 wide window gets scaleX 2.
    if (Kes::width == 0) Kes::width = sw;
    if (Kes::height == 0) Kes::height = sh;
    Kes::windowWidth = sw;
    Kes::windowHeight = sh;
    Kes::screen->set_scaleX(static_cast<double>(sw) / Kes::width);
    Kes::screen->set_scaleY(static_cast<double>(sh) / Kes::height);
    Kes::resize(sw, sh);
}

void Engine::onEnterFrame() {
    double t = now();
    _gameTime = t;
    Kes::_systemTime = t - _systemTime;
    _updateTime = t;

    Kes::elapsed = (t - _last) / 1000;
    // The cap comes before the rate, so it limits real time, not game time. Below the cap, a 20 ms
    // gap at rate 0.5 gives 0.01 s.
    if (Kes::elapsed > maxElapsed) Kes::elapsed = maxElapsed;
    Kes::elapsed *= Kes::rate;
    _last = t;

    if (!paused) update();
    if (Kes::consoleEnabled()) Kes::_console->update();
    utils::Input::update();

    t = now();
    _renderTime = t;
    Kes::_updateTime = t - _updateTime;

    if (paused) {
        // Moves the mark along while paused, so the pause does not count as one long frame in the
        // frame rate.
        _frameLast = t;
    } else {
        render();
    }

    t = now();
    _systemTime = t;
    Kes::_renderTime = t - _renderTime;
    Kes::_gameTime = t - _gameTime;
}

void Engine::onTimer() {
    double t = now();
    _delta += t - _last;
    _last = t;
    if (_delta < _rate) return;

    _gameTime = t;
    Kes::_systemTime = t - _systemTime;
    if (_delta > _skip) _delta = _skip;

    // Each round uses up one fixed step and the remainder carries over: at a _rate of 16.67, a
    // _delta of 40 gives two updates and leaves about 6.67. However many updates run, one render
    // follows.
    while (_delta >= _rate) {
        Kes::elapsed = _rate * Kes::rate * 0.001;
        // _time is the tick's start in the first round and the end of the previous update
        // afterwards, so Kes::_updateTime ends up covering the last update alone.
        _updateTime = _time;
        _delta -= _rate;
        _prev = _time;

        if (!paused) update();
        if (Kes::consoleEnabled()) Kes::_console->update();
        utils::Input::update();

        t = now();
        Kes::_updateTime = t - _updateTime;
    }

    _renderTime = _time;
    if (!paused) render();

    t = now();
    _systemTime = t;
    Kes::_renderTime = t - _renderTime;
    Kes::_gameTime = t - _gameTime;
}

void Engine::update() {
    _scene->updateLists();
    checkScene();
    if (Kes::tweener->active && Kes::tweener->get_hasTween()) Kes::tweener->updateTweens();
    if (_scene->active) {
        if (_scene->get_hasTween()) _scene->updateTweens();
        _scene->update();
    }
    _scene->updateLists(false);
    Kes::screen->update();
}

void Engine::checkScene() {
    // With an empty stack the current scene simply keeps running.
    if (!_scene || _scenes.empty() || _scenes.front() == _scene) return;

    // The old scene may be released below; keep it until its sprite is off the list.
    std::shared_ptr<Scene> old = _scene;
    old->end();
    old->updateLists();
    if (old->autoClear && old->get_hasTween()) old->clearTweens();
    // The scene made in the constructor was not added as a child there, hence the check.
    if (contains(old->sprite)) removeChild(old->sprite);

    // _scene and the camera are switched before begin(), so code in begin() sees the new scene as
    // the current one.
    _scene = _scenes.front();
    addChild(_scene->sprite);
    Kes::camera = _scene->camera;

    _scene->updateLists();
    _scene->begin();
    _scene->updateLists();
}

void Engine::pushScene(std::shared_ptr<Scene> value) { _scenes.push_front(std::move(value)); }

// The popped scene goes on running until checkScene() next finds another one in front.
std::shared_ptr<Scene> Engine::popScene() {
    if (_scenes.empty()) return nullptr;
    std::shared_ptr<Scene> s = _scenes.front();
    _scenes.pop_front();
    return s;
}

std::shared_ptr<Scene> Engine::get_scene() const { return _scene; }

// Replaces the top of the stack, not the whole of it: with A over B, setting C leaves C over B.
// The result is the scene still running, A here, as the switch comes later.
std::shared_ptr<Scene> Engine::set_scene(std::shared_ptr<Scene> value) {
    if (value == _scene) return value;
    if (!_scenes.empty()) _scenes.pop_front();
    _scenes.push_front(std::move(value));
    return _scene;
}

void Engine::render() {
    if (Kes::screen->needsResize) Kes::resize(Kes::windowWidth, Kes::windowHeight);

    double t = static_cast<double>(Lib::getTimer());
    // 0 means no frame has been timed yet, so the first interval covers just this render.
    if (_frameLast == 0) _frameLast = t;

    if (Kes::renderMode == RenderMode::BUFFER) {
        Kes::screen->swap();
        Kes::screen->refresh();
    }
    utils::Draw::resetTarget();

    if (_scene->visible) _scene->render();

    if (Kes::renderMode == RenderMode::BUFFER) Kes::screen->redraw();

    double t2 = static_cast<double>(Lib::getTimer());
    int32_t d = platform::toInt(t2 - _frameLast);
    _frameList.push_back(d);
    _frameListSum += d;
    // Keeps a running sum of the last ten intervals, each from the end of one render to the end of
    // the next. Ten of 20 ms sum to 200, a mean of 20 and a frame rate of 50.
    if (_frameList.size() > 10) {
        _frameListSum -= _frameList.front();
        _frameList.pop_front();
    }
    Kes::frameRate = 1000.0 / (static_cast<double>(_frameListSum) / static_cast<double>(_frameList.size()));
    _frameLast = t2;
}

}  // namespace kestrune
