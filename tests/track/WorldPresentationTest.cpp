// The world's presentation: the bend drifts only in play and never with the setting off, the
// fog and far city fade with the balloon's height, fence lights cycle, the sky and the
// decorations turn, the blob shadow follows the ground under the hero, effects play their
// sound and destroy themselves after their particles, the effects setting thins the particles
// out, and pictures that never came switch themselves off.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/Modules.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/loop/GameLoop.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Physics.h"
#include "engine/widgets/Widgets.h"
#include "tests/engine/render/ShowcaseScene.h"
#include "track/world/WorldBend.h"
#include "track/world/WorldDressing.h"
#include "track/world/WorldEffects.h"
#include "track/world/WorldRegistration.h"

namespace {

using engine::render::MeshRenderer;
using engine::render::ParticleSystem;
using engine::render::RenderSettings;
using engine::render::Settings;

// Drives world components by hand, without a game loop unless a test makes one, so each test
// decides which phases run and when.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Content comes first, because components look up meshes, effects and textures from it.
        ASSERT_EQ(showcase::LoadContent(), "");
        Settings() = RenderSettings{};
        Modules::Reset();
    }
    // Modules and the render settings are shared by the whole program, so they are put back for
    // tests that do not use this fixture.
    void TearDown() override {
        Modules::Reset();
        Settings() = RenderSettings{};
    }
    template <typename T, typename Setup>
    T& Add(engine::GameObject* object, Setup&& setup) {
        // The setup fills the fields before the component wakes, which matters for those that act
        // at once, such as a particle burst or the bend's first value.
        return *object->AddComponentConfigured<T>(std::forward<Setup>(setup));
    }
    // Starts run before the fixed update, so a component added since the last step is ready.
    // Update, LateUpdate and physics are left out, and tests that need them call them.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            scene.RunStarts();
            scene.RunFixedUpdate();
        }
    }
    engine::Scene scene;
};

TEST_F(WorldTest, TheBendDriftsInPlayWithinItsBoundsAndNeverWithTheSettingOff) {
    engine::GameObject* bender = scene.CreateObject("Curved");
    CurvedWorld& curved = Add<CurvedWorld>(bender, [](CurvedWorld& c) { c.bend = {1, -0.5f}; });
    CurvedController& drift = Add<CurvedController>(bender, [](CurvedController& c) {
        c.maxXBend = 1;
        c.minXBend = -1;
        // Both ends of the range are equal, which takes the chance out of the rate, so the exact
        // values below can be expected.
        c.speedXBend = {0.25f, 0.25f};  // always upwards, to the bound at once
        c.maxYBend = 0;
        c.minYBend = -2;
        c.maxXBias = c.maxYBias = 20;
    });
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 2;
    Step();  // picks the rate: 0.25 * world speed; the value waits
    EXPECT_TRUE(drift.mesRunXBend);
    EXPECT_FLOAT_EQ(drift.valueXBend, 0.5f);
    EXPECT_FLOAT_EQ(curved.bend.x, 1);
    Step();  // past the maximum: held there, and the rate is given up
    EXPECT_FLOAT_EQ(curved.bend.x, 1);
    EXPECT_FALSE(drift.mesRunXBend);
    Step();  // a new rate at the next step
    EXPECT_TRUE(drift.mesRunXBend);
    // The y rate is not fixed here, so only the bounds are checked, over enough steps to meet
    // them.
    for (int i = 0; i < 500; ++i) {
        Step();
        ASSERT_GE(curved.bend.y, -2);
        ASSERT_LE(curved.bend.y, 0);
    }
    // The bend reaches the renderer in LateUpdate, which Step does not run. It is scaled by 0.001
    // on the way, so a bend of 1 arrives as 0.001.
    scene.RunLateUpdate();
    EXPECT_FLOAT_EQ(Settings().bend.x, curved.bend.x * 0.001f);

    // Out of play nothing drifts.
    Modules::statusGame = StatusGame::over;
    // The comparison is exact: even the smallest drift out of play would fail it.
    const glm::vec2 held = curved.bend;
    Step(50);
    EXPECT_EQ(curved.bend, held);
}

TEST_F(WorldTest, WithCurvedWorldOffTheWorldIsDrawnStraight) {
    Modules::curvedWorld = 0;
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1;
    engine::GameObject* bender = scene.CreateObject("Curved");
    CurvedWorld& curved = Add<CurvedWorld>(bender, [](CurvedWorld& c) { c.bend = {0.4f, -0.9f}; });
    Add<CurvedController>(bender, [](CurvedController& c) { c.maxXBend = 5; });
    // The bend is handed over on waking, even with the setting off. Without this check, the zero
    // expected after the steps could have been there from the start.
    EXPECT_NE(Settings().bend, glm::vec2(0));
    Step(100);
    // The whole object goes inactive, which stops the drift controller beside it as well. Only the
    // drawn bend is zeroed; the component keeps its own value.
    EXPECT_FALSE(bender->activeSelf());
    EXPECT_EQ(Settings().bend, glm::vec2(0));
    EXPECT_EQ(curved.bend, glm::vec2(0.4f, -0.9f));
}

TEST_F(WorldTest, FogAndFarCityFadeWithTheBalloonsHeight) {
    engine::GameObject* hero = scene.CreateObject("Hero");
    Modules::mainCharacter = hero;
    Modules::statusGame = StatusGame::flyScene;
    ChangeHeightFog& fog = Add<ChangeHeightFog>(scene.CreateObject("Camera"), [](ChangeHeightFog& f) {
        // The share left is 1 - height / maxHeight, and it scales both fog distances and the
        // backdrop's alpha.
        f.maxHeight = 100;
        f.fogOrigin = {40, 160};
        f.fogMinValue = {5, 30};
    });
    struct Case {
        float height, start, end, alpha;
    };
    // At 50 half is left: 40 and 160 become 20 and 80. At 90 a tenth would give 4 and 16, so the
    // minimum 5 and 30 hold while alpha still falls to 0.1. At 150 the share stops at 0 and does
    // not turn negative.
    for (const Case c : {Case{50, 20, 80, 0.5f}, Case{90, 5, 30, 0.1f}, Case{150, 5, 30, 0}}) {
        hero->SetPosition({0, c.height, 0});
        Step();
        EXPECT_FLOAT_EQ(Settings().fogStart, c.start) << c.height;
        EXPECT_FLOAT_EQ(Settings().fogEnd, c.end) << c.height;
        EXPECT_NEAR(Settings().backdropColor.a, c.alpha, 1e-5f) << c.height;
    }
    fog.ResetValue();
    EXPECT_FLOAT_EQ(Settings().fogStart, 40);
    EXPECT_FLOAT_EQ(Settings().fogEnd, 160);
    EXPECT_FLOAT_EQ(Settings().backdropColor.a, 1);
    // The hero is still at 150, so a fade outside flight would pull the start from 40 down to 5.
    Modules::statusGame = StatusGame::play;  // only in flight
    Step();
    EXPECT_FLOAT_EQ(Settings().fogStart, 40);
}

TEST_F(WorldTest, FenceLightsCycleRedGreenYellow) {
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, yellow{1, 1, 0, 1};
    // The yellow light is optional: when it is left unset, the cycle has two colours and goes from
    // green straight back to red.
    for (const bool withYellow : {false, true}) {
        engine::GameObject* fence = scene.CreateObject("Fence");
        MeshRenderer& lamp = Add<MeshRenderer>(fence, [](MeshRenderer& m) { m.mesh = "track_lights"; });
        ChangeLightFence& lights = Add<ChangeLightFence>(fence, [&](ChangeLightFence& l) {
            l.lightRed = red;
            l.lightGreen = green;
            if (withYellow) l.lightYellow = yellow;
        });
        Step();
        // The first colour is recorded before any change, so the list shows that the lamp starts
        // on red.
        std::vector<glm::vec4> shown{lamp.color};
        for (int i = 0; i < 5; ++i) {
            // Called directly because the timer's delay is of no interest here.
            lights.UpdateNewLight();
            shown.push_back(lamp.color);
        }
        const std::vector<glm::vec4> expected = withYellow ? std::vector{red, green, yellow, red, green, yellow}
                                                           : std::vector{red, green, red, green, red, green};
        EXPECT_EQ(shown, expected) << (withYellow ? "with yellow" : "without yellow");
        // The change must still be scheduled after the direct calls, or the lamp would stop on its
        // last colour.
        EXPECT_TRUE(lights.IsInvoking("UpdateNewLight"));
    }
}

TEST_F(WorldTest, SkyAndDecorationsTurn) {
    engine::GameObject* sky = scene.CreateObject("Sky");
    Add<RotateSkyBox>(sky, [](RotateSkyBox& r) { r.speed = 2; });
    // The sky's turn comes from the absolute time, 10 s at 2 degrees a second, and not from a sum
    // over frames. Setting the clock by hand is therefore enough.
    engine::Time().time = 10;
    scene.RunStarts();
    scene.RunUpdate();
    EXPECT_FLOAT_EQ(Settings().skyRotation, 20);
    Modules::reducedEffect = 2;  // lowest: the sky keeps its last turn
    // At full effects this time would give 60, so a value still at 20 shows that the update was
    // skipped.
    engine::Time().time = 30;
    scene.RunUpdate();
    EXPECT_FLOAT_EQ(Settings().skyRotation, 20);

    engine::GameObject* quad = scene.CreateObject("Quad");
    Add<RotateQuads>(quad, [](RotateQuads& r) { r.speedRotate = 100; });
    engine::GameObject* thumb = scene.CreateObject("Thumb");
    RotateZModels& turn = Add<RotateZModels>(thumb, [](RotateZModels& r) { r.originAngle = {50, -215, -10}; });
    thumb->SetLocalEulerAngles(turn.originAngle);
    // Later rotations are compared through the inverse of this one, giving a single angle that is
    // 0 when they match. Euler angles could differ for the same rotation.
    const glm::quat origin = thumb->localRotation();
    // Set before stepping, because the turn per step is the speed times this value.
    engine::Time().fixedDeltaTime = 0.02f;
    Step(45);  // 0.9 s at 100 degrees a second
    EXPECT_NEAR(glm::degrees(glm::angle(quad->localRotation())), 90, 0.1f);
    EXPECT_NEAR(glm::angle(thumb->localRotation() * glm::inverse(origin)), 0, 1e-4f);  // not started
    turn.StartRotate();
    Step(10);
    // The angle is in radians, so 0.2 is about 11 degrees, well clear of rounding.
    EXPECT_GT(glm::angle(thumb->localRotation() * glm::inverse(origin)), 0.2f);
    // Stopping also puts the model back to its original angle; it does not freeze where it was.
    turn.StopRotate();
    EXPECT_NEAR(glm::angle(thumb->localRotation() * glm::inverse(origin)), 0, 1e-3f);

    engine::GameObject* effect = scene.CreateObject("Speed lines");
    Add<RotateParticleSpeed>(effect, [](RotateParticleSpeed&) {});
    // The heading depends on the shape of the screen, and the second pass changes the screen under
    // the same component, so it must follow a resize.
    for (auto [screen, heading] : {std::pair{engine::device::ScreenSize{480, 800}, -135.0f}, {{1600, 800}, -110.0f}}) {
        engine::device::SetScreen(screen);
        scene.RunStarts();
        scene.RunUpdate();
        const glm::vec3 forward = effect->forward();
        // Measured from +z towards +x, so -90 points along -x and both expected headings lie
        // beyond that.
        EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), heading, 0.01f);
    }
    // The screen size is shared by the program and TearDown does not restore it.
    engine::device::SetScreen({480, 800});
}

TEST_F(WorldTest, TheShadowFollowsTheGroundUnderTheHero) {
    // The shadow finds the ground by a ray, which needs a physics world fed from the scene.
    engine::PhysicsBridge physics(scene);
    engine::GameObject* root = scene.CreateObject("MainGame");
    Modules::containMainGame = root;
    engine::GameObject* ground = scene.CreateObject("Ground", root);
    // With a unit box, this scale puts the top at y 0 and the ground from z 0 to 20. The hero is
    // above it at 5 and 8, and past its end at 40.
    ground->SetPosition({0, -0.5f, 10});
    ground->SetLocalScale({15, 1, 20});
    ground->AddComponent<engine::BoxCollider>();
    engine::GameObject* hero = scene.CreateObject("Hero", root);
    hero->SetPosition({0, 1.5f, 5});
    ShadowFixed& shadow = Add<ShadowFixed>(hero, [](ShadowFixed&) {});
    // Physics steps first so that the ray meets colliders at their current places, then new
    // components start before they update.
    const auto frame = [&] {
        physics.Step(0.02f);
        scene.RunStarts();
        scene.RunUpdate();
    };
    frame();
    ASSERT_NE(shadow.shadowShow(), nullptr);
    // The shadow hangs under the main container and not under the hero, so it does not rise with
    // him: it lies 0.1 above the ground while he is at 1.5.
    EXPECT_EQ(shadow.shadowShow()->parent(), root);
    EXPECT_NEAR(shadow.shadowShow()->position().y, 0.1f, 1e-3f);
    EXPECT_NEAR(shadow.shadowShow()->position().z, 5, 1e-3f);

    hero->SetPosition({0, 1.5f, 40});  // over a gap
    frame();
    EXPECT_FALSE(shadow.shadowShow()->activeSelf());
    hero->SetPosition({0, 1.5f, 8});  // ground again: shown the next frame, placed the one after
    frame();
    EXPECT_TRUE(shadow.shadowShow()->activeSelf());
    EXPECT_NEAR(shadow.shadowShow()->position().z, 5, 1e-3f);
    frame();
    EXPECT_NEAR(shadow.shadowShow()->position().z, 8, 1e-3f);

    // The hero is still above ground here, so it is the status that hides the shadow.
    Modules::statusGame = StatusGame::bonusEffect;
    frame();
    EXPECT_FALSE(shadow.shadowShow()->activeSelf());
    shadow.RemoveShadow();
    EXPECT_EQ(shadow.shadowShow(), nullptr);
}

TEST_F(WorldTest, EffectsPlayTheirSoundAndGoAfterTheirParticles) {
    ASSERT_EQ(engine::Sounds().LoadFolder(engine::content::Folder() / "sounds"), "");
    // Records what is played, so the test can read the clip and pitch back without a sound device.
    engine::audio::UseMemoryMixer();
    // The record is shared by the program, so it is emptied here and again at the end.
    engine::audio::ClearPlayed();
    Modules::audioSource.push_back(scene.CreateObject("Source")->AddComponent<engine::AudioSource>());
    Modules::oldTimePlayCoin = -1;  // no coin sound just before the clock starts
    engine::GameLoop::ResetClock();
    engine::GameLoop loop(scene);
    engine::GameObject* effect = scene.CreateObject("Sparkle");
    Add<ParticleSystem>(effect, [](ParticleSystem& p) { p.effect = "jetpack_flame"; });  // plays for 1 s
    Add<DestroyParticle>(effect, [](DestroyParticle& d) {
        d.sound = "coin";
        // One second of particles and half a second more make 1.5 s, which the two loops bracket
        // at 1.45 and 1.55.
        d.timeMore = 0.5f;
    });
    double seconds = 0;
    for (; seconds < 1.45; seconds += engine::GameLoop::kVirtualFrame) loop.Frame(engine::GameLoop::kVirtualFrame);
    EXPECT_FALSE(effect->IsDestroyed());
    // Carries on from the time the first loop reached; it does not start again.
    for (; seconds < 1.55; seconds += engine::GameLoop::kVirtualFrame) loop.Frame(engine::GameLoop::kVirtualFrame);
    // Looked up by name, since the pointer may no longer be used once the object has been
    // destroyed.
    EXPECT_EQ(scene.Find("Sparkle"), nullptr);
    // Played as a coin: on the pitch chain, which starts low.
    ASSERT_EQ(engine::audio::Played().size(), 1u);
    EXPECT_EQ(engine::audio::Played()[0].clip, "coin");
    EXPECT_FLOAT_EQ(engine::audio::Played()[0].pitch, Modules::minPitchCoin);
    engine::audio::ClearPlayed();
}

TEST_F(WorldTest, TheEffectsSettingThinsTheParticlesOut) {
    const int burst = engine::render::ParticleKindLibrary().Find("coin_sparkle")->burst;
    // A quarter or a half of the burst, rounded to a whole number by the integer division: a burst
    // of 10 gives 3, 5 and 10.
    for (auto [level, expected] : {std::pair{2, (burst + 2) / 4}, {1, (burst + 1) / 2}, {0, burst}}) {
        Modules::reducedEffect = level;
        // The level has to be applied before the particles are made, and each level gets a new
        // object because the burst comes out on waking.
        Modules::UpdateReducedEffect();
        engine::GameObject* sparkle = scene.CreateObject("Sparkle");
        auto* particles = sparkle->AddComponentConfigured<ParticleSystem>([](ParticleSystem& p) { p.effect = "coin_sparkle"; });
        EXPECT_EQ(static_cast<int>(particles->particleCount()), expected) << "level " << level;
    }
}

TEST_F(WorldTest, ObjectsWithoutTheirPictureSwitchThemselvesOff) {
    for (const char* sprite : {"", "avatar"}) {
        engine::GameObject* panel = scene.CreateObject("Avatar");
        engine::GameObject* image = scene.CreateObject("Image", panel);
        image->AddComponent<engine::Image>()->sprite = sprite;
        // The check names a child, but it is the panel carrying the component that is switched
        // off.
        Add<AutoDisableMe>(panel, [](AutoDisableMe& a) { a.imageCheck = "Image"; });
        Step();
        EXPECT_EQ(panel->activeSelf(), *sprite != 0) << "sprite '" << sprite << "'";
    }
}

// Runs without the fixture, so it registers both component families itself before any template is
// parsed.
TEST(WorldTemplates, EveryComponentComesFromContentAndBadValuesAreNamed) {
    engine::render::RegisterRenderComponents();
    RegisterWorldComponents();
    engine::TemplateLibrary templates;
    // One template holds all the world components with valid values, so a field that no longer
    // parses fails here first.
    ASSERT_EQ(templates.Add(nlohmann::json::parse(R"({"name": "World", "components": [
        {"type": "CurvedWorld", "bend": [0.3, -0.9], "bias": [12, 12]},
        {"type": "CurvedController", "maxXBend": 1, "minXBend": -1, "speedXBend": [-0.01, 0.01]},
        {"type": "ChangeHeightFog", "maxHeight": 80, "fogOrigin": [40, 160], "fogMinValue": [5, 30]},
        {"type": "ChangeLightFence", "lightRed": [1, 0, 0], "lightGreen": [0, 1, 0], "lightYellow": [1, 1, 0],
         "timeChange": [0.5, 1.5]},
        {"type": "RotateSkyBox", "speed": 1}, {"type": "RotateQuads", "speedRotate": 100},
        {"type": "RotateZModels", "originAngle": [50, -215, -10]}, {"type": "RotateParticleSpeed", "numChange": 15},
        {"type": "ShadowFixed", "fakeShadow": "blob_shadow", "pointRaycast": "."},
        {"type": "DestroyParticle", "listSound": ["coin", "key"], "timeMore": 0.5},
        {"type": "AutoDisableMe", "imageCheck": "."}, {"type": "DisableMe"},
        {"type": "ParticleSystem", "effect": "coin_sparkle", "seed": 3},
        {"type": "SkinnedMeshRenderer", "mesh": "hero"}]})"), "world.json"), "");
    // Each pair is one faulty component and the text its error must contain. The faults include a
    // zero height, a range running backwards, a colour with two parts, an unknown layer, a missing
    // effect and a single number in place of a range.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"type": "ChangeHeightFog", "maxHeight": 0})", "ChangeHeightFog.maxHeight"},
        {R"({"type": "ChangeLightFence", "timeChange": [2, 1]})", "ChangeLightFence.timeChange"},
        {R"({"type": "ChangeLightFence", "lightRed": [1, 0]})", "ChangeLightFence.lightRed"},
        {R"({"type": "ShadowFixed", "colliderAllow": ["Nowhere"]})", "ShadowFixed.colliderAllow"},
        {R"({"type": "ParticleSystem"})", "ParticleSystem.effect is missing"},
        {R"({"type": "CurvedController", "speedXBend": 1})", "CurvedController.speedXBend"},
    };
    for (const auto& [component, mentions] : bad) {
        const std::string error = templates.Add(
            nlohmann::json::parse(std::string(R"({"name": "A", "components": [)") + component + "]}"), "bad.json");
        // Only part of the message is compared, so its wording may change as long as it still
        // names the component and field.
        EXPECT_NE(error.find(mentions), std::string::npos) << error;
    }
}

} // namespace
