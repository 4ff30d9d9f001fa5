#pragma once
// The engine's main loop and scene stack. A display-list sprite: once on the stage it sets the
// stage up, enables input, calls init and steps every frame (variable step) or from a repeating
// timer (fixed step). Scene changes are requested at any time and take effect at the start of
// the next update.
//
// Construction has two phases, because reaching the stage calls the subclass's init and resize:
// the constructor prepares the engine, attach() adds it to the display root. Engine::create does
// both.
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>

#include "kestrune/engine/RenderMode.h"
#include "kestrune/platform/app/Timer.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/events/EventDispatcher.h"

namespace kestrune {

class Scene;

class Engine : public platform::Sprite {
public:
    // width/height 0: the window's size at the first resize. renderMode empty: HARDWARE.
    explicit Engine(int32_t width = 0, int32_t height = 0, double frameRate = 60, bool fixed = false,
                    std::optional<RenderMode> renderMode = std::nullopt);
    ~Engine() override;

    // Adds the engine to the display root; when the root is on the stage, onStage (and the
    // subclass's init and resize) run before this returns.
    void attach();

    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto e = std::make_shared<T>(std::forward<Args>(args)...);
        e->attach();
        return e;
    }

    bool paused = false;
    double maxElapsed = 0.0333;  // seconds
    int32_t maxFrameSkip = 5;
    int32_t tickRate = 4;  // ms

    virtual void init() {}
    virtual void focusGained() {}
    virtual void focusLost() {}
    virtual void update();
    virtual void render();
    virtual void setStageProperties();
    virtual void resize();
    virtual void onStage();
    virtual void onEnterFrame();
    virtual void onTimer();
    virtual void checkScene();
    virtual void pushScene(std::shared_ptr<Scene> value);
    virtual std::shared_ptr<Scene> popScene();
    virtual std::shared_ptr<Scene> get_scene() const;
    virtual std::shared_ptr<Scene> set_scene(std::shared_ptr<Scene> value);

    // The scene stack, head first (tests and the console read it).
    const std::list<std::shared_ptr<Scene>>& scenes() const { return _scenes; }
    // The durations of the last frames in ms, oldest first: at most 10 between frames, held in a
    // fixed ring so that frames allocate nothing.
    class FrameList {
    public:
        void push_back(int32_t ms) { ms_[(first_ + size_++) % CAPACITY] = ms; }
        void pop_front() {
            first_ = (first_ + 1) % CAPACITY;
            --size_;
        }
        int32_t front() const { return ms_[first_]; }
        int32_t back() const { return ms_[(first_ + size_ - 1) % CAPACITY]; }
        size_t size() const { return size_; }

    private:
        static constexpr size_t CAPACITY = 11;  // the tenth and the one just added
        std::array<int32_t, CAPACITY> ms_{};
        size_t first_ = 0;
        size_t size_ = 0;
    };
    const FrameList& frameList() const { return _frameList; }

protected:
    std::shared_ptr<Scene> _scene;
    std::list<std::shared_ptr<Scene>> _scenes;
    double _delta = 0;
    double _time = 0;
    double _last = 0;
    std::shared_ptr<platform::Timer> _timer;
    double _rate = 0;
    double _skip = 0;
    double _prev = 0;
    double _updateTime = 0;
    double _renderTime = 0;
    double _gameTime = 0;
    double _systemTime = 0;
    double _frameLast = 0;
    int32_t _frameListSum = 0;
    FrameList _frameList;

private:
    double now();
    void removeStageListeners();

    platform::ListenerId onStageId_ = 0;
    platform::ListenerId enterFrameId_ = 0;
    struct StageListener {
        std::weak_ptr<platform::Object> stage;  // the stage may be gone first at exit
        const char* type;
        platform::ListenerId id;
    };
    std::vector<StageListener> stageListeners_;
};

}  // namespace kestrune
