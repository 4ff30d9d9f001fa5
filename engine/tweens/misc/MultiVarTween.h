#pragma once
// Moves numeric fields of an object, by name, from their values at tween() to target values.
// The object is only borrowed (weakly): a tween kept by the object's own tweener must not keep
// the object alive, and a tween whose object is gone writes nothing.
#include <memory>
#include <string>
#include <vector>

#include "kestrune/engine/Tween.h"
#include "kestrune/platform/runtime/Record.h"

namespace kestrune::tweens::misc {

class MultiVarTween : public Tween {
public:
    explicit MultiVarTween(platform::Listener complete = nullptr, TweenType type = TweenType::Persist)
        : Tween(0, type, std::move(complete)) {}

    // Records the fields named by properties (in its field order) and starts a run. A null
    // properties record, or a field of either side that is not a number, throws.
    virtual void tween(const std::shared_ptr<platform::Object>& object, const platform::Record* properties,
                       double duration, EaseFunction ease = nullptr);
    void update() override;

protected:
    void writeFields();

    std::weak_ptr<platform::Object> _object;
    std::vector<std::string> _vars;
    std::vector<double> _start;
    std::vector<double> _range;
};

}  // namespace kestrune::tweens::misc
