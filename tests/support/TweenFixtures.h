/*
 * Gives tweens targets whose fields are found by name through a field table. The table reaches a
 * field either through a getter and setter or straight through a member pointer, and only the
 * setters of x and y leave a trace in the log.
 */
#pragma once
// Objects with named fields for the tween tests: Body logs every write through its setters.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kestrune/engine/Tweener.h"
#include "kestrune/platform/runtime/Float.h"
#include "kestrune/platform/runtime/Object.h"

namespace tweentest {

struct Body : platform::Object {
    double x = 0;
    double y = 0;
    // NaN from the start; bound as a plain member, so writes to it are not logged.
    double bad = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::string> writes;

    double get_x() const { return x; }
    // Logs before assigning, and logs equal values too. x and y share one list, which keeps their
    // relative order.
    double set_x(double v) {
        writes.push_back("x=" + platform::floatToString(v));
        return x = v;
    }
    double get_y() const { return y; }
    double set_y(double v) {
        writes.push_back("y=" + platform::floatToString(v));
        return y = v;
    }
    // Read-only: the table pairs this getter with a null setter.
    double get_speed() const { return 7; }

    const platform::FieldTable* fieldTable() const override {
        // Built on the first call and shared by every instance, as it holds member pointers, not
        // object addresses.
        static const platform::FieldTable table =
            platform::FieldTable()
                .property("x", &Body::get_x, &Body::set_x)
                .property("y", &Body::get_y, &Body::set_y)
                .member("bad", &Body::bad)
                .property("speed", &Body::get_speed, static_cast<double (Body::*)(double)>(nullptr))
                .other("label");
        return &table;
    }
};

// An object that owns tweens itself, as scenes and entities do.
struct Mover : kestrune::Tweener {
    double x = 0;
    const platform::FieldTable* fieldTable() const override {
        static const platform::FieldTable table = platform::FieldTable().member("x", &Mover::x);
        return &table;
    }
};

}  // namespace tweentest
