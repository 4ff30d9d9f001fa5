#include "kestrune/platform/app/Timer.h"

#include <algorithm>
#include <vector>

#include "kestrune/platform/app/Lib.h"

namespace platform {

namespace {
// Running timers; a running timer keeps itself alive until stopped. Never destroyed: objects
// held by other statics stop their timers while the program exits, in whatever order those
// statics go.
std::vector<std::shared_ptr<Timer>>& active() {
    static auto* list = new std::vector<std::shared_ptr<Timer>>();
    return *list;
}
}  // namespace

Timer::Timer(int64_t periodMs, std::function<void()> run_)
    : run(std::move(run_)), period_(std::max<int64_t>(1, periodMs)) {}

Timer::~Timer() = default;

void Timer::start() {
    if (running_) return;
    running_ = true;
    due_ = Lib::getTimer() + period_;
    // The timer must already be owned by a shared_ptr, or shared_from_this throws.
    active().push_back(shared_from_this());
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    auto& list = active();
    list.erase(std::remove(list.begin(), list.end(), shared_from_this()), list.end());
}

std::shared_ptr<Timer> Timer::repeat(int64_t periodMs, std::function<void()> run) {
    auto t = std::make_shared<Timer>(periodMs, std::move(run));
    t->start();
    return t;
}

void Timer::fireDue(int64_t now) {
    // Callbacks may start or stop timers, which changes the list; the copy keeps the loop valid
    // and its timers alive. One stopped during the pass is skipped by the running_ test.
    auto snapshot = active();
    for (auto& t : snapshot) {
        if (!t->running_ || t->due_ > now) continue;
        t->due_ += t->period_;
        // With period 100 and due 1000, a call at 1050 sets 1100, keeping the rhythm; a call at
        // 1350 sets 1450.
        if (t->due_ <= now) t->due_ = now + t->period_;
        if (t->run) {
            auto fn = t->run;
            fn();
        }
    }
}

std::optional<int64_t> Timer::nextDue() {
    std::optional<int64_t> best;
    for (auto& t : active()) {
        if (!best || t->due_ < *best) best = t->due_;
    }
    return best;
}

void Timer::stopAll() {
    auto snapshot = active();
    for (auto& t : snapshot) t->stop();
}

}  // namespace platform
