#pragma once
// The gesture recogniser, static only: once a frame it turns Input's touches into gesture
// records (tap, double tap, long press, move, pinch, two-finger tap), one record per kind,
// made on first use and kept. Runs only while enabled.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "kestrune/engine/utils/GestureMode.h"
#include "kestrune/engine/utils/GestureType.h"
#include "kestrune/engine/utils/Touch.h"

namespace kestrune::utils {

class Gesture {
public:
    static constexpr int32_t TAP = 1;
    static constexpr int32_t DOUBLE_TAP = 2;
    static constexpr int32_t LONG_PRESS = 3;
    static constexpr int32_t MOVE = 4;
    static constexpr int32_t PINCH = 5;
    static constexpr int32_t TWO_FINGER_TAP = 6;

    static double longPressTime;  // seconds a still touch is held to make a long press
    static double doubleTapTime;  // seconds after a tap within which the next tap is a double tap
    static double deadZone;       // logical pixels a touch may stray from its start and stay still
    static bool enabled;
    static std::optional<GestureMode> mode;  // empty until enable
    static std::map<int32_t, std::shared_ptr<GestureType>> gestures;
    static double _lastTap;  // double-tap window left, 1 down to 0

    static void enable();
    // Stops the recogniser; its mode and records stay.
    static void disable() { enabled = false; }

    // The touch stored under touchOrder[index], or null.
    [[nodiscard]] static std::shared_ptr<Touch> getTouch(
        const std::map<int32_t, std::shared_ptr<Touch>>& touches, const std::vector<int32_t>& touchOrder,
        int32_t index);

    static bool check(int32_t type);     // active
    static bool pressed(int32_t type);   // began this frame
    static bool released(int32_t type);  // ended this frame
    // The record of an active gesture, else null.
    [[nodiscard]] static std::shared_ptr<GestureType> get(int32_t type);

    // Starts the kind's record unless it is active already.
    static void start(int32_t type, double x = 0, double y = 0);
    static void finish(int32_t type);
    static void finishAll();

    // One step of the recogniser over Input's touches.
    static void update();

    static void initStatics();

private:
    // One step of the recogniser in each mode, given the touches down and the first two stored.
    static void updateReady(int32_t count);
    static void updateSingleTouch(int32_t count, const Touch* first);
    static void updateSingleMove(int32_t count, const Touch* first, const Touch* second);
    static void updateMultiTouch(int32_t count, const Touch* first, const Touch* second);
    static void updateFinished(int32_t count);
    static GestureType& record(int32_t type);
};

}  // namespace kestrune::utils
