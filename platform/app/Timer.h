#pragma once
// Repeating millisecond timers fired on the loop thread: the application's loop calls fireDue
// with the current Lib.getTimer time and sleeps until nextDue. Tests call fireDue themselves.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    // A stopped timer; start() schedules its first run one period after the call.
    Timer(int64_t periodMs, std::function<void()> run);
    ~Timer();

    std::function<void()> run;

    void start();
    void stop();
    bool running() const { return running_; }
    int64_t period() const { return period_; }

    // Creates and starts a repeating timer.
    static std::shared_ptr<Timer> repeat(int64_t periodMs, std::function<void()> run);

    // Runs every timer that is due at now, once each; a timer that fell far behind is
    // rescheduled from now rather than fired again and again.
    static void fireDue(int64_t now);
    // The earliest due time of a running timer.
    static std::optional<int64_t> nextDue();
    static void stopAll();

private:
    int64_t period_;
    int64_t due_ = 0;
    bool running_ = false;
};

}  // namespace platform
