// A headless run's position from its command line: "LAT,LON" in degrees or "fail".
#include <gtest/gtest.h>

#include "engine/device/Location.h"

namespace {

TEST(ScriptedLocation, ReadsAPositionOrAFailureAndRefusesAnythingElse) {
    const auto position = engine::device::ParseScriptedLocation("21.03,-105.85");
    ASSERT_TRUE(position);
    EXPECT_DOUBLE_EQ(position->position.latitude, 21.03);
    EXPECT_DOUBLE_EQ(position->position.longitude, -105.85);
    EXPECT_FALSE(position->fails);
    const auto failing = engine::device::ParseScriptedLocation("fail");
    ASSERT_TRUE(failing);
    EXPECT_TRUE(failing->fails);
    // The refusals cover a missing half, values just past 90 and 180 degrees, something that is no
    // number, a third part, an overflow (1e400 exceeds a double), a leading space, and a word that
    // merely begins with "fail".
    for (const char* bad : {"", "21.03", "21.03,", ",105", "91,0", "0,181", "nan,0", "1,2,3", "1e400,0", " 1,2", "fails"})
        EXPECT_FALSE(engine::device::ParseScriptedLocation(bad)) << bad;
}

} // namespace
