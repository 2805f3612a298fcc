#pragma once
// The desktop's location service: GeoClue2 on the system bus, asked for a city's accuracy.
// Start asks for a client and waits for its first fix on a worker thread of its own (the
// calls block), which touches nothing but this service's status and position; the game
// reads them on the main thread. Without a system bus or a GeoClue2 service, or when
// GeoClue's agent refuses, the status is failed, and the log says so once per process.
#include <memory>
#include <string>

#include "engine/device/Location.h"

namespace engine::device {

// `desktopId` names the game to GeoClue (its desktop file's name, without ".desktop").
std::unique_ptr<LocationService> MakeGeoClueLocation(std::string desktopId);

} // namespace engine::device
