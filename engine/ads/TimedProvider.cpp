/*
 * Holds jobs until their time, then runs them one after another on a worker thread while the
 * caller of Advance waits. The due jobs are taken out before they run, so one added by a running
 * job waits for the next Advance. The clock is set first, so jobs that read now() see the time of
 * the current call.
 */
#include "engine/ads/TimedProvider.h"

#include <algorithm>

namespace engine::ads {

Worker::Worker() : thread_([this] { Loop(); }) {}

Worker::~Worker() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Worker::Run(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void Worker::Finish() {
    std::unique_lock lock(mutex_);
    // The busy_ test is needed because a running job has already left the queue. Called from
    // inside a job, this would wait forever.
    done_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void Worker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, with nothing left to do
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

void TimedProvider::At(double due, std::function<void()> job) { jobs_.push_back({due, nextOrder_++, std::move(job)}); }

void TimedProvider::Raise(Format format, EventKind kind) {
    // The flag goes up before the event is pushed, so it is already set when the event can be
    // read.
    if (kind == EventKind::loaded) loaded_[Index(format)] = true;
    Events().Push({format, kind});
}

void TimedProvider::Advance(double now) {
    now_ = now;
    std::vector<Job> due;
    const auto isDue = [now](const Job& job) { return job.due <= now; };
    std::copy_if(jobs_.begin(), jobs_.end(), std::back_inserter(due), isDue);
    if (due.empty()) return;
    std::erase_if(jobs_, isDue);
    // std::sort does not keep equal elements in their order, so the order number settles ties in
    // due time.
    std::sort(due.begin(), due.end(), [](const Job& a, const Job& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Job& job : due) worker_.Run(std::move(job.run));
    worker_.Finish();
}

} // namespace engine::ads
