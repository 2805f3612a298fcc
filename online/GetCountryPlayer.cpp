/*
 * Saves a country code in two stages: a quick one from the device's language, then a better one
 * from its position. The first is stored before the lookup starts, so a code exists while the
 * routine waits for the location service and the geocoding reply. The routine overwrites it only
 * when the reply yields a valid code; a failure on the way leaves the saved one as it was.
 */
#include "online/GetCountryPlayer.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>

#include "core/Languages.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Location.h"
#include "engine/scene/Routine.h"

namespace {

// A geocoding reply larger than this is a failure.
constexpr std::size_t kGeocodeReplyBytes = 1024 * 1024;

// to_chars ignores the locale, so the decimal mark is a point even where the device writes a
// comma, which would clash with the comma between the coordinates. 48.8566 becomes "48.86" and 2
// becomes "2.00".
std::string TwoDecimals(double value) {
    char text[32];
    const double rounded = std::round(value * 100.0) / 100.0;
    const auto end = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 2).ptr;
    return std::string(text, end);
}

// Compares ranges because isalpha depends on the locale. The case is left as it came.
bool TwoAsciiLetters(std::string_view code) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return code.size() == 2 && letter(code[0]) && letter(code[1]);
}

} // namespace

std::string GeocodeAddress(std::string_view base, double latitude, double longitude) {
    return std::string(base) + "?latlng=" + TwoDecimals(latitude) + "," + TwoDecimals(longitude) + "&sensor=true";
}

std::optional<std::string> CountryOfGeocode(std::string_view reply) {
    pugi::xml_document document;
    if (!document.load_buffer(reply.data(), reply.size())) return std::nullopt;
    const pugi::xml_node status = document.select_node("//status").node();
    if (!status || std::string_view(status.first_child().value()) != "OK") return std::nullopt;
    const pugi::xml_node result = document.select_node("//result").node();
    for (const pugi::xml_node component : result.children("address_component")) {
        std::string code;
        bool country = false;
        // All children are read before deciding, since the type may stand before or after the
        // short name and a component may have several types.
        for (const pugi::xml_node child : component.children()) {
            const std::string_view name = child.name();
            if (name == "short_name") code = child.child_value();
            if (name == "type" && std::string_view(child.child_value()) == "country") country = true;
        }
        // The first country component settles the answer: a code such as "FRA" gives nothing, and
        // later components are not tried.
        if (country) return TwoAsciiLetters(code) ? std::optional<std::string>(code) : std::nullopt;
    }
    return std::nullopt;
}

void GetCountryPlayer::Start() {
    const std::string saved = SaveLoadData::LoadData(nameVarCodeCountry, true);
    // A saved "Null" counts as no code, so it is replaced as well.
    if (saved.empty() || saved == "Null") {
        SaveLoadData::SaveData(nameVarCodeCountry, languages::ToCountryCode(engine::device::Language()), true);
    }
    if (Modules::allowLocation == 1 && engine::device::Location().Allowed()) StartRoutine(FindCountry());
}

engine::Routine GetCountryPlayer::FindCountry() {
    engine::device::LocationService& location = engine::device::Location();
    location.Start();
    maximumWait = 20;
    // Polls once per real second, so slowed or stopped game time does not lengthen the wait. From
    // 20 the count reaches 0 after about twenty seconds.
    while (location.Status() == engine::device::LocationStatus::initializing && maximumWait >= 1) {
        co_await engine::WaitRealSeconds{1.0f};
        --maximumWait;
    }
    // A used-up count and a state other than running both end the lookup. The service is stopped
    // on this path too, so it does not stay on.
    if (maximumWait < 1 || location.Status() != engine::device::LocationStatus::running) {
        location.Stop();
        engine::log::Info("country: no position from the location service");
        co_return;
    }
    // The position is taken before the service stops, and the service stops before the web
    // exchange, so it is not kept running during the reply.
    const engine::device::Position position = location.Last();
    location.Stop();
    engine::web::Limits limits;
    limits.maxReplyBytes = kGeocodeReplyBytes;
    // The address carries the position: only the service's address reaches the log.
    engine::log::Info("country: asking {}", engine::web::LoggableAddress(Modules::linkGeocode));
    request_ = engine::web::Get(GeocodeAddress(Modules::linkGeocode, position.latitude, position.longitude), limits);
    co_await engine::Await(request_);
    if (!request_.reply().ok()) co_return;
    if (const std::optional<std::string> code = CountryOfGeocode(request_.reply().text())) {
        SaveLoadData::SaveData(nameVarCodeCountry, *code, true);
        engine::log::Info("country: {}", *code);
    }
}
