#pragma once
// Where the game's services live. The base addresses of the score service and of the game's
// link server are build-time settings (-DSKYLINE_SCORE_SERVICE=..., -DSKYLINE_LINK_SERVER=...);
// headless runs against servers on other ports change them with Modules::SetServiceAddresses.
// The paths are fixed by the services.
#include <string>
#include <string_view>

#ifndef SKYLINE_SCORE_SERVICE
#define SKYLINE_SCORE_SERVICE "http://127.0.0.1:8080"
#endif
#ifndef SKYLINE_GEOCODER
#define SKYLINE_GEOCODER "http://127.0.0.1:8082"
#endif
#ifndef SKYLINE_LINK_SERVER
#define SKYLINE_LINK_SERVER "http://127.0.0.1:8081"
#endif

namespace service_paths {
// On the score service.
inline constexpr std::string_view kPostScore = "/PostScoreQV.php";
inline constexpr std::string_view kGetScore = "/GetScoreQV.php";
inline constexpr std::string_view kGetScoreCountry = "/GetScoreCountryQV.php";
inline constexpr std::string_view kGetDataMultiplayer = "/GetDataMultiplayerQV.php";
inline constexpr std::string_view kGetMissions = "/GetMissions.php";
inline constexpr std::string_view kGetChallenge = "/GetChallenge.php";
inline constexpr std::string_view kUploadVideo = "/UploadVideo.php";
inline constexpr std::string_view kPostRunRecord = "/PostRunRecord.php";
// On the geocoding service.
inline constexpr std::string_view kGeocode = "/maps/api/geocode/xml";
// On the link server.
inline constexpr std::string_view kChangeLink = "/Others/ChangeLink.php";
inline constexpr std::string_view kIconGame = "/Others/Icons/IconVellumbra.png";
} // namespace service_paths

inline std::string ScoreServiceLink(std::string_view path, std::string_view base = SKYLINE_SCORE_SERVICE) {
    return std::string(base) + std::string(path);
}
inline std::string LinkServerLink(std::string_view path, std::string_view base = SKYLINE_LINK_SERVER) {
    return std::string(base) + std::string(path);
}
