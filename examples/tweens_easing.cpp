// Tweens and easing curves side by side: four squares cross the window in two seconds each, on
// the same looping tween length, each eased by another curve.
#include <memory>

#include "kestrune/app/Kestrune.h"

using namespace kestrune;

class Runner : public Entity {
public:
    Runner(double y, uint32_t color, EaseFunction ease)
        : Entity(40, y, graphics::Image::createRect(32, 32, color)),
          tween_(std::make_shared<Tween>(2.0, TweenType::Looping, nullptr, std::move(ease))) {}
    void added() override { get_scene()->addTween(tween_, true); }
    void update() override {
        // get_scale is the eased progress, 0 to 1 (a little beyond for the "back" curves).
        set_x(40 + tween_->get_scale() * 520);
    }

private:
    std::shared_ptr<Tween> tween_;
};

class TweensEasing : public Engine {
public:
    using Engine::Engine;
    void init() override {
        auto scene = std::make_shared<Scene>();
        scene->add(std::make_shared<Runner>(80, 0xFFFFFF, nullptr));  // linear
        scene->add(std::make_shared<Runner>(180, 0xFF4040, utils::Ease::quadIn));
        scene->add(std::make_shared<Runner>(280, 0x40FF40, utils::Ease::bounceOut));
        scene->add(std::make_shared<Runner>(380, 0x4080FF, utils::Ease::backInOut));
        Kes::set_scene(scene);
    }
};

int main(int argc, char** argv) {
    GameConfig config;
    config.title = "Tweens and easing";
    config.background = 0x000000;
    return run<TweensEasing>(argc, argv, config);
}
