// Content values read through Params: a key that nothing reads is a misspelling and stops the
// load with a message naming the component and the key.
#include <gtest/gtest.h>

#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Params.h"
#include "engine/scene/Registration.h"

namespace {

TEST(Params, AKeyNobodyReadsFailsNamingIt) {
    struct Case {
        const char* json;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {R"({"speed": 2, "name": "a"})", ""},
        {R"({"speed": 2, "nmae": "a"})", "Thing.nmae is not a known field"},
        {R"({"speed": 2, "flag": true})", ""},  // looked at through Has
        {R"({"speed": "fast", "extra": 1})", "Thing.speed has the wrong type"},  // the first failure wins
    };
    for (const Case& c : cases) {
        const nlohmann::json values = nlohmann::json::parse(c.json);
        engine::Params params(values, "Thing");
        float speed = 0;
        std::string name;
        params.Read("speed", speed);
        params.ReadOptional("name", name);
        params.Has("flag");
        params.FailOnUnread();
        EXPECT_EQ(params.error(), c.error) << c.json;
    }
}

TEST(Params, ATemplateWithAMisspeltComponentKeyDoesNotLoad) {
    engine::RegisterEngineComponents();
    engine::TemplateLibrary library;
    const nlohmann::json good = {{"name", "Eye"}, {"components", {{{"type", "Camera"}, {"far", 120}}}}};
    const nlohmann::json bad = {{"name", "SecondEye"}, {"components", {{{"type", "Camera"}, {"farClip", 120}}}}};
    EXPECT_EQ(library.Add(good, "good.json"), "");
    EXPECT_EQ(library.Add(bad, "bad.json"), "bad.json: SecondEye.Camera.farClip is not a known field");
}

} // namespace
