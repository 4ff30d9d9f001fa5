/*
 * Shares the numbered pieces of a job between the calling thread and a fixed set of workers,
 * created on first use. Threads draw piece numbers from one shared counter, so a slow piece holds
 * up only the thread that has it. A job is published under mutex_ with a new generation number,
 * and the caller returns once every worker has reported back.
 */
#include "kestrune/platform/pixels/BandWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

// More threads than this gain little on one 640 x 480 picture, and the GL's own threads need cores.
constexpr int32_t kMaxThreads = 8;

class Pool {
public:
    Pool() {
        // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1,
        // and no worker is started.
        const int32_t hw = static_cast<int32_t>(std::thread::hardware_concurrency());
        threads_ = std::clamp(hw, 1, kMaxThreads);
        try {
            for (int32_t i = 1; i < threads_; ++i) workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // No more threads to be had: work with those there are.
        }
        threads_ = static_cast<int32_t>(workers_.size()) + 1;
    }
    int32_t threads() const { return threads_; }

    void run(int32_t count, void (*task)(void*, int32_t), void* context) {
        if (workers_.empty() || count <= 1) {
            for (int32_t i = 0; i < count; ++i) task(context, i);
            return;
        }
        // Held until the job is over, so a task must not itself run a job of several pieces here:
        // neither would finish.
        std::lock_guard<std::mutex> one(runMutex_);  // one job at a time
        {
            std::lock_guard<std::mutex> lock(mutex_);
            task_ = task;
            context_ = context;
            count_ = count;
            next_.store(0, std::memory_order_relaxed);
            // Every worker counts, even one that wakes too late to get a piece, so none can still
            // be drawing from next_ when the following job resets it.
            busy_ = static_cast<int32_t>(workers_.size());
            ++generation_;
        }
        start_.notify_all();
        pull(task, context, count);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
    }

private:
    void pull(void (*task)(void*, int32_t), void* context, int32_t count) {
        // Each thread stops at its first number past the end: 3 pieces shared by 2 threads leave
        // next_ at 5.
        for (int32_t i = next_.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next_.fetch_add(1, std::memory_order_relaxed)) {
            task(context, i);
        }
    }

    void work() {
        uint64_t seen = 0;
        for (;;) {
            void (*task)(void*, int32_t);
            void* context;
            int32_t count;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // Comparing generations ignores spurious wake-ups and lets a thread that starts
                // after notify_all still find the job.
                start_.wait(lock, [&] { return generation_ != seen; });
                seen = generation_;
                task = task_;
                context = context_;
                count = count_;
            }
            pull(task, context, count);
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }

    int32_t threads_ = 1;
    std::vector<std::thread> workers_;
    std::mutex runMutex_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    uint64_t generation_ = 0;
    void (*task_)(void*, int32_t) = nullptr;
    void* context_ = nullptr;
    int32_t count_ = 0;
    int32_t busy_ = 0;
    std::atomic<int32_t> next_{0};
};

// Never destroyed, like the threads: bitmaps held by statics may still draw while the program exits.
Pool& pool() {
    static auto* instance = new Pool();
    return *instance;
}

}  // namespace

int32_t bandWorkerCount() { return pool().threads(); }

void runBands(int32_t count, void (*task)(void*, int32_t), void* context) {
    pool().run(count, task, context);
}

}  // namespace platform
