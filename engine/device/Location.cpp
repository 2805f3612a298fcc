/*
 * Holds the one location service in use and supplies two simple ones: a default that refuses, and
 * a scripted one whose status follows from game time. UseLocation swaps the service that Location
 * hands out, so a reference obtained earlier does not survive the swap.
 */
#include "engine/device/Location.h"

#include <charconv>
#include <cmath>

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

// Starts out with a NoLocation and is never left null, so Location can dereference it unchecked.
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
    // Worked out on each query, without a timer: with `secondsToFix` 3 and a start at 10, it is
    // initializing until 13. With 0 it is ready at once.
    if (Time().unscaledTime - startedAt_ < secondsToFix) return LocationStatus::initializing;
    return fails ? LocationStatus::failed : LocationStatus::running;
}

std::unique_ptr<ScriptedLocation> ParseScriptedLocation(std::string_view text) {
    auto service = std::make_unique<ScriptedLocation>();
    if (text == "fail") {
        service->fails = true;
        return service;
    }
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return nullptr;
    auto number = [](std::string_view part, double limit, double& out) {
        // The whole part must be a number: "48.2,16.4" passes, while "48.2, 16.4" fails on the
        // space and "91,0" on the latitude limit. from_chars also reads "inf" and "nan", which are
        // refused.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
        return error == std::errc{} && end == part.data() + part.size() && std::isfinite(out) && std::fabs(out) <= limit;
    };
    if (!number(text.substr(0, comma), 90, service->position.latitude) ||
        !number(text.substr(comma + 1), 180, service->position.longitude))
        return nullptr;
    return service;
}

LocationService& Location() { return *Current(); }

void UseLocation(std::unique_ptr<LocationService> service) {
    Current() = service ? std::move(service) : std::make_unique<NoLocation>();
}

} // namespace engine::device
