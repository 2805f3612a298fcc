#pragma once
// Adverts: an interstitial (a full-screen advert between runs) and a rewarded video (paid for
// by a reward when watched to the end). A provider loads and shows them; what happens to an
// advert reaches the game as events. A provider may raise its events on a thread of its own,
// so they are never delivered where they arise: they wait in a queue that Update() empties
// on the main thread, once a frame, into the one listener the game sets.
//
// Providers: the scripted one of headless runs and tests (AdsScript.h) and the house adverts
// of the desktop (HouseAds.h), both loading on a worker thread.
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::ads {

enum class Format { interstitial, rewardedVideo };
enum class EventKind { loaded, failedToLoad, opened, started, rewarded, closed, leftApplication };
const char* FormatName(Format format);
const char* EventName(EventKind kind);

struct Event {
    Format format = Format::interstitial;
    EventKind kind = EventKind::loaded;
    bool operator==(const Event&) const = default;
};

// Events from any thread to the main thread.
class EventQueue {
public:
    void Push(Event event);
    std::vector<Event> TakeAll();

private:
    std::mutex mutex_;
    std::vector<Event> events_;
};

class Provider {
public:
    virtual ~Provider() = default;
    // Starts loading an advert of the format; "loaded" or "failedToLoad" follows.
    virtual void Load(Format format) = 0;
    virtual bool IsLoaded(Format format) const = 0;
    // Shows the loaded advert; "opened", then ("started", "rewarded" for a video watched to
    // the end) "closed" follow. Nothing when none is loaded.
    virtual void Show(Format format) = 0;
    // Once a frame on the main thread, before the queue is emptied, with the unscaled clock.
    virtual void Advance(double now) = 0;
};

// The process's provider (none: nothing loads and nothing shows), the queue its events go
// to, and the listener that receives them on the main thread.
void UseProvider(std::unique_ptr<Provider> provider);
Provider* CurrentProvider();
EventQueue& Events();
void SetListener(std::function<void(const Event&)> listener);
// Advances the provider and hands the queued events to the listener. The game loop calls it.
void Update(double now);
// The thread that runs the game loop (the one that first called Update or UseProvider).
bool OnMainThread();

} // namespace engine::ads
