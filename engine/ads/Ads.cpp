/*
 * Holds the process's one advert provider, its event queue and its listener, and moves events
 * between them. Providers push events under a lock from whichever thread they use; Update takes
 * them out and hands them to the listener on the thread that calls it.
 */
#include "engine/ads/Ads.h"

#include "engine/base/Log.h"

namespace engine::ads {
namespace {

struct State {
    std::unique_ptr<Provider> provider;
    std::function<void(const Event&)> listener;
    std::thread::id mainThread;
};

State& Current() {
    static State state;
    return state;
}

void NoteMainThread() {
    // A default id means no thread is noted yet, so only the first call stores one.
    if (Current().mainThread == std::thread::id()) Current().mainThread = std::this_thread::get_id();
}

} // namespace

const char* FormatName(Format format) { return format == Format::interstitial ? "interstitial" : "rewarded video"; }

const char* EventName(EventKind kind) {
    switch (kind) {
        case EventKind::loaded: return "loaded";
        case EventKind::failedToLoad: return "failed to load";
        case EventKind::opened: return "opened";
        case EventKind::started: return "started";
        case EventKind::rewarded: return "rewarded";
        case EventKind::closed: return "closed";
        case EventKind::leftApplication: return "left the application";
    }
    return "?";
}

void EventQueue::Push(Event event) {
    const std::lock_guard lock(mutex_);
    events_.push_back(event);
}

std::vector<Event> EventQueue::TakeAll() {
    const std::lock_guard lock(mutex_);
    // Empties the queue in one step under the lock. The caller works through its own vector
    // afterwards, so pushing is not blocked meanwhile.
    return std::exchange(events_, {});
}

void UseProvider(std::unique_ptr<Provider> provider) {
    NoteMainThread();
    Current().provider = std::move(provider);  // an old provider's worker stops here
    // Done after the old provider is gone, so events it pushed while shutting down are dropped as
    // well.
    Events().TakeAll();                         // and its events are no one's any more
}

Provider* CurrentProvider() { return Current().provider.get(); }

EventQueue& Events() {
    static EventQueue queue;
    return queue;
}

void SetListener(std::function<void(const Event&)> listener) { Current().listener = std::move(listener); }

void Update(double now) {
    NoteMainThread();
    // Comes before the queue is emptied, so events pushed during this step reach the listener in
    // the same call. Events pushed by the listener itself wait for the next Update.
    if (Current().provider) Current().provider->Advance(now);
    for (const Event& event : Events().TakeAll()) {
        if (Current().listener) Current().listener(event);
        else log::Info("ads: {} {} with no one listening", FormatName(event.format), EventName(event.kind));
    }
}

// False on every thread until Update or UseProvider has run once.
bool OnMainThread() { return Current().mainThread == std::this_thread::get_id(); }

} // namespace engine::ads
