// Shared helpers that need no scene.
#include <gtest/gtest.h>

#include <climits>

#include "core/Languages.h"
#include "core/Modules.h"
#include "engine/base/Time.h"

namespace {

// Each character adds its code minus '0' to ten times the total so far, with no check that it is a
// digit: "12a" is 12 * 10 + 49 = 169 and "-5" is -3 * 10 + 5 = -25. Signed overflow is undefined
// in C++, so the wrapped results pin down arithmetic modulo 2^32.
TEST(IntParseFast, ParsesDigitsAndWrapsWithoutUndefinedBehaviour) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"", 0},
        {"0042", 42},
        {"-5", -25},  // "-" counts as a digit of value -3
        {"12a", 169}, // "a" counts as 49
        {"2147483647", INT_MAX},
        {"2147483648", INT_MIN},        // one past the top wraps
        {"99999999999", 1215752191},    // 99999999999 mod 2^32
    };
    for (const Case& c : cases) EXPECT_EQ(Modules::IntParseFast(c.text), c.expected) << '"' << c.text << '"';
}

// One second at 0.03 is 33.3 steps and counts as 34, while three seconds are exactly 100 and must
// not become 101 through float error.
TEST(SecondsToTimePerFrame, CountsWholeStepsRoundingUp) {
    struct Case {
        float step;
        int seconds;
        int steps;
    };
    const Case cases[] = {{0.02f, 1, 50}, {0.03f, 1, 34}, {0.02f, 7, 350}, {0.02f, 0, 0}, {0.03f, 3, 100},
                          {0.016f, 1, 63}};
    for (const Case& c : cases) {
        engine::Time().fixedDeltaTime = c.step;
        EXPECT_EQ(Modules::SecondsToTimePerFrame(c.seconds), c.steps) << c.seconds << " s at " << c.step;
    }
    // The time settings are global, so the step is put back for tests that run later in the same
    // process.
    engine::Time().fixedDeltaTime = 0.02f;
}

TEST(UpdateValueSensitivity, ShiftsTheMainPageThresholds) {
    Modules::Reset();
    Modules::UpdateValueSensitivity();  // no main page yet: nothing to do
    SwipeThresholds swipe{20, 30, 0, 0};
    Modules::mainPageSwipe = &swipe;
    struct Case {
        int sensitivity;
        float offset;
    };
    // The offset is (50 - sensitivity) / 5: 60 gives -2, and 47 gives 0.6, expected as 1. Expected
    // values count from 20 and 30 on each pass, so repeated updates must not add up.
    for (const Case c : {Case{60, -2}, Case{50, 0}, Case{100, -10}, Case{0, 10}, Case{47, 1}}) {
        Modules::valueSensitivity = c.sensitivity;
        Modules::UpdateValueSensitivity();
        EXPECT_EQ(swipe.minSwipeDistX, 20 + c.offset) << c.sensitivity;
        EXPECT_EQ(swipe.minSwipeDistY, 30 + c.offset) << c.sensitivity;
    }
    // mainPageSwipe points at a local, so the globals are reset before it goes out of scope.
    Modules::Reset();
}

TEST(Languages, DeviceLanguagesGiveTheGamesOwnCodes) {
    struct Case {
        engine::SystemLanguage language;
        const char* code;
    };
    const Case cases[] = {{engine::SystemLanguage::English, "US"},          {engine::SystemLanguage::Czech, "HK"},
                          {engine::SystemLanguage::Greek, "JR"},            {engine::SystemLanguage::Vietnamese, "VN"},
                          {engine::SystemLanguage::ChineseSimplified, "CN"}, {engine::SystemLanguage::Unknown, "Null"}};
    for (const Case& c : cases) EXPECT_EQ(languages::ToCountryCode(c.language), c.code);
    // Short codes are a different set from the country codes above: "US" is the country code for
    // English but no short code, hence -1.
    EXPECT_EQ(languages::IndexOfShortCode("VN"), 10);
    EXPECT_EQ(languages::IndexOfShortCode("US"), -1);
}

} // namespace
