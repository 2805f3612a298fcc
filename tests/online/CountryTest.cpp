// The player's country: the language's code on a first start, then the geocoded country
// when location access is allowed, from a geocoding service on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/SaveLoadData.h"
#include "engine/device/Location.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/web/WebBackend.h"
#include "online/GetCountryPlayer.h"
#include "tests/online/GeocoderFixture.h"
#include "tests/support/FreshGame.h"

namespace {

using engine::SystemLanguage;

// Runs the country component against a scripted location and a local geocoder, and judges it by
// the code saved under "CodeCountry". StartOn builds a new scene each time while the store lasts
// for the whole test, so a second start meets the code the first one saved. The location source
// and the language are process-wide, which is why the destructor puts them back.
class Country : public testing::Test {
protected:
    Country() {
        engine::web::UseBackend(nullptr);
        testsupport::FreshGameState(*store);
        engine::device::UseLocation(nullptr);
        Modules::linkGeocode = geocoder.address();
    }
    ~Country() override {
        engine::device::UseLocation(nullptr);
        engine::device::SetLanguage(SystemLanguage::English);
    }
    // Starts the component on a device with `language`, runs the scene until no request is in
    // flight and nothing is waited for (or five seconds pass), and returns the saved code.
    std::string StartOn(SystemLanguage language) {
        engine::device::SetLanguage(language);
        engine::Scene scene;
        engine::GameLoop loop{scene};
        scene.CreateObject("Country")->AddComponent<GetCountryPlayer>();
        // Replies arrive in real time, so this limit uses the real clock while the scene runs on
        // virtual time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int frame = 0; std::chrono::steady_clock::now() < end; ++frame) {
            loop.Frame(engine::GameLoop::kVirtualFrame);
            if (frame > 60 * 25 && engine::web::InFlight() == 0) break;  // past the location wait
            // Sleeps only while a reply is due; otherwise the 25 s of virtual time pass as fast as
            // the frames can run.
            if (engine::web::InFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return SaveLoadData::LoadData("CodeCountry", true);
    }
    void AllowLocation(double secondsToFix = 2, bool fails = false) {
        Modules::allowLocation = 1;
        auto location = std::make_unique<engine::device::ScriptedLocation>();
        location->secondsToFix = secondsToFix;
        location->fails = fails;
        // Rounded to two decimals in the request: 21.02851 becomes 21.03 and 105.85423 becomes
        // 105.85.
        location->position = {21.02851, 105.85423};
        engine::device::UseLocation(std::move(location));
    }
    std::unique_ptr<engine::KeyValueStore> store = engine::OpenMemoryStore();
    onlinetest::GeocoderFixture geocoder;
};

TEST_F(Country, WithLocationOffTheLanguageGivesTheCode) {
    EXPECT_EQ(StartOn(SystemLanguage::English), "US");
    SaveLoadData::SaveData("CodeCountry", "Null", true);
    EXPECT_EQ(StartOn(SystemLanguage::Czech), "HK") << "a saved Null is replaced";
    EXPECT_EQ(StartOn(SystemLanguage::Japanese), "HK") << "a saved code stays";
    // With location off, no request may have reached the geocoder in any of the three starts.
    EXPECT_TRUE(geocoder.lastQuery().empty());
}

TEST_F(Country, TheGeocodedCountryReplacesTheLanguageCode) {
    AllowLocation();
    EXPECT_EQ(StartOn(SystemLanguage::English), "VN");
    EXPECT_EQ(geocoder.lastQuery(), "latlng=21.03,105.85&sensor=true");
}

TEST_F(Country, AnyOtherReplyOrNoPositionChangesNothing) {
    // The last two cases serve a good reply, so only the missing position can keep US: one fails,
    // the other needs 30 s, longer than the 25 s of frames StartOn runs.
    const struct {
        const char* file;
        double secondsToFix;
        bool fails;
    } cases[] = {
        {"zero-results.xml", 2, false}, {"denied.xml", 2, false}, {"no-country.xml", 2, false},
        {"bad-code.xml", 2, false},     {"ok-vn.xml", 2, true},   {"ok-vn.xml", 30, false},  // never a position
    };
    for (const auto& c : cases) {
        // Saved afresh for each case, so a code left by an earlier one cannot sway the next.
        SaveLoadData::SaveData("CodeCountry", "US", true);
        geocoder.Serve(c.file);
        AllowLocation(c.secondsToFix, c.fails);
        EXPECT_EQ(StartOn(SystemLanguage::English), "US") << c.file << " " << c.secondsToFix;
    }
}

TEST(GeocodeReply, MalformedOrOversizedTextGivesNoCode) {
    EXPECT_EQ(CountryOfGeocode(""), std::nullopt);
    EXPECT_EQ(CountryOfGeocode("<status>OK"), std::nullopt);
    // The root's name does not matter, and a lower-case code comes back as it stands.
    EXPECT_EQ(CountryOfGeocode("<r><status>OK</status><result><address_component><short_name>jp</short_name>"
                               "<type>country</type></address_component></result></r>"),
              "jp");
}

} // namespace
