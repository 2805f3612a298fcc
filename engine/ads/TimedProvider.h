#pragma once
// The machinery the providers share: work set for a time of the unscaled clock, run on a
// worker thread of the provider's own (as an advertising service raises its events), and
// pushed as events into the queue. Advance() hands the due work to the worker and waits for
// it, so the events of a frame are always those of the same frame: a headless run replays.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/ads/Ads.h"

namespace engine::ads {

class Worker {
public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    void Run(std::function<void()> job);
    // Waits until every job given so far has run.
    void Finish();

private:
    void Loop();
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

class TimedProvider : public Provider {
public:
    bool IsLoaded(Format format) const override { return loaded_[Index(format)].load(); }
    void Advance(double now) override;

protected:
    static int Index(Format format) { return format == Format::interstitial ? 0 : 1; }
    // Runs `job` on the worker at `due` (unscaled seconds); jobs due together keep their order.
    void At(double due, std::function<void()> job);
    // From the worker: an event of the format; "loaded" also marks the advert loaded.
    void Raise(Format format, EventKind kind);
    void Unload(Format format) { loaded_[Index(format)] = false; }
    double now() const { return now_; }

private:
    struct Job {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };
    std::vector<Job> jobs_;
    std::uint64_t nextOrder_ = 0;
    double now_ = 0;
    std::atomic<bool> loaded_[2] = {false, false};
    Worker worker_;  // last: it stops before the jobs it might be running go away
};

} // namespace engine::ads
