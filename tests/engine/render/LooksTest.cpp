// Scene looks: showing one fades the sky, light and fog colours to it over the asked time and
// leaves fog distances and the bend to their components; broken look files are named.
#include <gtest/gtest.h>

#include "engine/base/Time.h"
#include "engine/render/Looks.h"
#include "tests/engine/render/ContentCase.h"
#include "tests/engine/render/ShowcaseScene.h"

namespace {

using namespace engine::render;

// Settings, the clock and the current look are shared by the whole process, so the test sets each
// of them before relying on it.
TEST(Looks, ShowingALookFadesToItsColours) {
    ASSERT_EQ(showcase::LoadContent(), "");
    const Look& downtown = *Looks().Find("Downtown");
    const Look& harbour = *Looks().Find("Harbour");
    engine::Time().unscaledTime = 100;
    // A fade of 0 seconds puts Harbour in place at once, which gives the next fade a known start.
    // The midpoint check below depends on that.
    ASSERT_TRUE(ShowLook("Harbour", 0));
    // These values are set after Harbour is shown and differ from plain defaults, so a fade that
    // wrote to them would be noticed.
    Settings().fogStart = 33;
    Settings().bend = {0.0004f, -0.001f};
    Settings().backdropColor.a = 0.25f;  // the far city half faded by a balloon flight

    ASSERT_TRUE(ShowLook("Downtown", 2));
    EXPECT_EQ(CurrentLook(), "Downtown");
    // One second into a fade of two: (101 - 100) / 2 = 0.5, so each channel must be the mean of
    // the two looks.
    engine::Time().unscaledTime = 101;
    FollowLook();
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(Settings().skyTop[c], (harbour.skyTop[c] + downtown.skyTop[c]) / 2, 1e-5f);
        EXPECT_NEAR(Settings().fogColor[c], (harbour.fog[c] + downtown.fog[c]) / 2, 1e-5f);
    }
    // The fade ended at 102. Being a second late must neither overshoot nor leave a rounding
    // remainder, hence the exact comparisons.
    engine::Time().unscaledTime = 103;
    FollowLook();
    EXPECT_EQ(Settings().skyTop, downtown.skyTop);
    EXPECT_EQ(Settings().sunColor, downtown.sun);
    EXPECT_EQ(glm::vec3(Settings().backdropColor), downtown.backdrop);
    // What the components drive stays theirs.
    EXPECT_FLOAT_EQ(Settings().fogStart, 33);
    EXPECT_EQ(Settings().bend, glm::vec2(0.0004f, -0.001f));
    EXPECT_FLOAT_EQ(Settings().backdropColor.a, 0.25f);

    // An unknown name is refused and leaves the current look as it was.
    EXPECT_FALSE(ShowLook("Atlantis"));
    EXPECT_EQ(CurrentLook(), "Downtown");
    engine::Time().unscaledTime = 0;
}

TEST(Looks, BrokenLooksNameTheFileAndTheField) {
    // Holds all nine colours, so each case that includes it fails only for the fault added to it.
    const std::string full = R"("skyTop": "#4590eb", "skyHorizon": "#d1e8fa", "skyBottom": "#bfd9f0", "clouds": "#ffffff",
        "backdrop": "#99b8de", "fog": "#d1e8fa", "sun": "#fff2d9", "ambientSky": "#8c8c9e", "ambientGround": "#736152")";
    const std::pair<std::string, const char*> cases[] = {
        {R"({"name": "A", "skyTop": "#4590eb"})", "A.skyHorizon is missing"},
        {R"({"name": "A", )" + full + R"(, "moon": "#ffffff"})", "A.moon is not a known field"},
        {R"({"name": "A", )" + full + R"(, "sunDirection": [0, 0, 0]})", "A.sunDirection is zero"},
        {R"([{"name": "A", )" + full + R"(}, {"name": "A", )" + full + "}]", "A is described twice"},
    };
    // A fresh library per case, because a name kept from an earlier case could itself count as a
    // duplicate.
    for (const auto& [text, mentions] : cases) {
        LookLibrary looks;
        const std::string error =
            rendertest::LoadOneFile(text, [&](const std::filesystem::path& folder) { return looks.LoadFolder(folder); });
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(mentions), std::string::npos) << error;
        // In the last case the first "A" is valid by itself, yet it must not stay behind when the
        // second is refused.
        EXPECT_TRUE(looks.all().empty());
    }
}

} // namespace
