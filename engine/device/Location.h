#pragma once
// The device's location service: whether the player allows it, start, status, the last
// position, stop. Off unless allowed: the game asks only when its setting says so. Headless
// runs and tests script it (a position after some seconds, or a failure); a desktop without
// a location provider reports it as not allowed.
#include <memory>
#include <string_view>

namespace engine::device {

enum class LocationStatus { stopped, initializing, running, failed };

struct Position {
    double latitude = 0;
    double longitude = 0;
};

class LocationService {
public:
    virtual ~LocationService() = default;
    virtual bool Allowed() const = 0;
    virtual void Start() = 0;
    virtual LocationStatus Status() const = 0;
    virtual Position Last() const = 0;
    virtual void Stop() = 0;
};

// A scripted service: once started it is initializing for `secondsToFix` seconds of game
// time, then running at `position` (or failed when `fails`).
struct ScriptedLocation : LocationService {
    bool allowed = true;
    bool fails = false;
    double secondsToFix = 0;
    Position position;

    bool Allowed() const override { return allowed; }
    void Start() override;
    LocationStatus Status() const override;
    Position Last() const override { return position; }
    void Stop() override { started_ = false; }

private:
    bool started_ = false;
    double startedAt_ = 0;
};

// A scripted service from its text: "LAT,LON" (degrees, -90..90 and -180..180) gives that
// position at once, "fail" a service that fails; nothing for any other text.
std::unique_ptr<ScriptedLocation> ParseScriptedLocation(std::string_view text);

// The service in use; the default allows nothing.
LocationService& Location();
// Installs `service` (nullptr: the default again).
void UseLocation(std::unique_ptr<LocationService> service);

} // namespace engine::device
