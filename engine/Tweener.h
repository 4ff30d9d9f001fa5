#pragma once
// Owner of a list of tweens, advanced once per frame. Base of Scene and Entity; Kes::tweener is
// the global one. The list (newest first) holds its tweens; each tween points back at its owner.
#include <cstdint>
#include <memory>
#include <vector>

#include "kestrune/engine/Tween.h"
#include "kestrune/platform/runtime/Object.h"

namespace kestrune {

class Tweener : public platform::Object {
public:
    Tweener() = default;
    // A copy keeps the flags; tweens have one owner and are not copied.
    Tweener(const Tweener& other)
        : platform::Object(other), active(other.active), autoClear(other.autoClear) {}
    Tweener& operator=(const Tweener&) = delete;
    ~Tweener() override;

    bool active = true;
    bool autoClear = false;

    virtual void update() {}
    // Lists t at the front; starts it when start is true, otherwise leaves it inactive.
    virtual std::shared_ptr<Tween> addTween(std::shared_ptr<Tween> t, bool start = false);
    virtual std::shared_ptr<Tween> removeTween(std::shared_ptr<Tween> t);
    virtual void clearTweens();
    // Advances every active tween that is listed when the walk begins and still listed when it
    // is reached, so callbacks may cancel or remove any tween, themselves included.
    virtual void updateTweens();
    virtual bool get_hasTween() const { return _tween != nullptr; }

protected:
    std::shared_ptr<Tween> _tween;

private:
    struct Listed {
        std::shared_ptr<Tween> tween;
        uint64_t listing;
    };
    uint64_t _listings = 0;
    std::vector<Listed> _walk;  // kept between frames to spare the allocation
};

}  // namespace kestrune
