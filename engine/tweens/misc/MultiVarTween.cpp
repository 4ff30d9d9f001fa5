#include "kestrune/engine/tweens/misc/MultiVarTween.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <variant>

namespace kestrune::tweens::misc {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A field the object does not have reads as 0; one that holds no number reads as NaN.
double readField(const platform::Object* object, const std::string& name) {
    if (!object) return 0;
    switch (object->fieldKind(name)) {
        case platform::FieldKind::Missing:
            return 0;
        case platform::FieldKind::Number:
            return *object->getNumber(name);
        case platform::FieldKind::Other:
            break;
    }
    return kNaN;
}

double toFloat(const platform::RecordValue& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return kNaN;  // text
}

std::runtime_error notNumeric(const std::string& name) {
    return std::runtime_error("The property \"" + name + "\" is not numeric.");
}

}  // namespace

void MultiVarTween::tween(const std::shared_ptr<platform::Object>& object, const platform::Record* properties,
                          double duration, EaseFunction ease) {
    _object = object;
    _vars.clear();
    _start.clear();
    _range.clear();
    _target = duration;
    _ease = std::move(ease);
    if (!properties) {
        throw std::runtime_error(
            "Unsupported MultiVar properties container - use Object containing key/value pairs.");
    }
    for (const auto& [name, value] : properties->fields()) {
        double a = readField(object.get(), name);
        if (std::isnan(a)) throw notNumeric(name);
        // A target that is no number would write NaN into the object at every step.
        double b = toFloat(value);
        if (std::isnan(b)) throw notNumeric(name);
        _vars.push_back(name);
        _start.push_back(a);
        _range.push_back(b - a);
    }
    // A run of no length ends at once, without a step: the targets are written first, so the
    // "finish" listeners find the object at its end values.
    if (_target == 0) {
        _t = 1;
        writeFields();
    }
    start();
}

void MultiVarTween::update() {
    Tween::update();
    writeFields();
}

void MultiVarTween::writeFields() {
    auto object = _object.lock();
    if (!object) return;
    // Fields the object lacks, or cannot write, are left alone.
    for (size_t i = _vars.size(); i-- > 0;) object->setNumber(_vars[i], _start[i] + _range[i] * _t);
}

}  // namespace kestrune::tweens::misc
