#pragma once
// The record of one gesture kind: where it began and where it is, how far it went and how long
// it has lasted, and its one-frame began/ended flags. Gesture keeps one per kind.
#include <cstdint>

namespace kestrune::utils {

class GestureType {
public:
    GestureType() = default;
    virtual ~GestureType() = default;

    double x = 0;  // where the gesture began
    double y = 0;
    double x2 = 0;  // where it is now (a move)
    double y2 = 0;
    double magnitude = 0;  // distance moved, or the ratio of a pinch's start and current spans
    double time = 0;       // seconds active
    bool active = false;
    bool pressed = false;   // began this frame
    bool released = false;  // ended this frame

    virtual void reset();
    virtual void start(double x_ = 0, double y_ = 0);
    virtual double get_distance() const;
    // The distance over the time active; 0 before any time has passed.
    virtual double get_velocity() const;
    virtual int32_t get_angle() const { return 0; }
    // Marks the end; the record stays active until its next update.
    virtual void release() { released = true; }
    // Ends the began flag, or resets an ended record, or counts the time of an active one.
    virtual void update();
};

}  // namespace kestrune::utils
