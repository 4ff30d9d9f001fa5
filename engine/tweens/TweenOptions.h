#pragma once
// The options of Kes::tween. An empty member means the record lacks that key: the default
// applies (no delay, OneShot, no callback, no ease, the object itself when it is a Tweener,
// otherwise Kes::tweener).
#include <memory>
#include <optional>

#include "kestrune/engine/Tween.h"

namespace platform {
class Record;
}

namespace kestrune {
class Tweener;
}

namespace kestrune::tweens {

namespace misc {
class Alarm;
class MultiVarTween;
}  // namespace misc

struct TweenOptions {
    std::optional<double> delay;  // seconds (frames while Kes::fixed); Kes::tween clears it
    std::optional<TweenType> type;
    platform::Listener complete;
    EaseFunction ease;
    std::shared_ptr<Tweener> tweener;
};

}  // namespace kestrune::tweens
