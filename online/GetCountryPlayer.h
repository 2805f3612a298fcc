#pragma once
// The player's country code, saved under "CodeCountry" (enciphered): at scene start a code
// from the device's language when none is saved, then, when the player allows location
// access, the country found by reverse-geocoding the device's position.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/web/Web.h"

class GetCountryPlayer : public engine::Component {
public:
    std::string nameVarCodeCountry = "CodeCountry";
    int maximumWait = 20;  // seconds left to wait for a position

    void Start() override;

private:
    engine::Routine FindCountry();
    engine::web::Request request_;
};

// The country code of a geocoding reply (XML): the short name of the first address component
// of the first result whose type is "country", when the status is "OK" and the name is two
// ASCII letters; nothing otherwise.
std::optional<std::string> CountryOfGeocode(std::string_view reply);
// The request address for a position: coordinates with two decimals, no locale.
std::string GeocodeAddress(std::string_view base, double latitude, double longitude);
