#include "engine/device/Location.h"

#include "engine/base/Time.h"

namespace engine::device {

namespace {

struct NoLocation : LocationService {
    bool Allowed() const override { return false; }
    void Start() override {}
    LocationStatus Status() const override { return LocationStatus::failed; }
    Position Last() const override { return {}; }
    void Stop() override {}
};

std::unique_ptr<LocationService>& Current() {
    static std::unique_ptr<LocationService> service = std::make_unique<NoLocation>();
    return service;
}

} // namespace

void ScriptedLocation::Start() {
    started_ = true;
    startedAt_ = Time().unscaledTime;
}

LocationStatus ScriptedLocation::Status() const {
    if (!started_) return LocationStatus::stopped;
    if (Time().unscaledTime - startedAt_ < secondsToFix) return LocationStatus::initializing;
    return fails ? LocationStatus::failed : LocationStatus::running;
}

LocationService& Location() { return *Current(); }

void UseLocation(std::unique_ptr<LocationService> service) {
    Current() = service ? std::move(service) : std::make_unique<NoLocation>();
}

} // namespace engine::device
