// Particle effects: each emitter replays the same sparkles from its own seed without touching
// the game's random sequence, the particle share thins them out, one-shot effects die out and
// looping ones keep going, every effect of a kind in a frame is one draw call, and broken
// kinds stop loading with a line naming the file and the field.
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/ContentCase.h"
#include "tests/engine/render/ShowcaseScene.h"

namespace {

using engine::render::ParticleSystem;

// The scene belongs to the fixture, so emitters from one test are gone before the next. The
// settings and loaded content are shared by the whole process.
class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(showcase::LoadContent(), ""); }
    // The share is a global setting, and leaving it lowered would thin out the effects in later
    // tests.
    void TearDown() override { engine::render::Settings().particleShare = 1; }

    // Effect and seed are set in the configuring callback, not on the returned component, because
    // the first burst is already there when this returns. The scene owns the emitter.
    ParticleSystem& Emitter(const char* kind, glm::vec3 at = glm::vec3(0), std::uint32_t seed = 0) {
        engine::GameObject* o = scene.CreateObject(kind);
        o->SetPosition(at);
        return *o->AddComponentConfigured<ParticleSystem>([&](ParticleSystem& p) {
            p.effect = kind;
            p.seed = seed;
        });
    }
    // Uses the identity rotation (glm takes w first) for the view, so equal particles give equal
    // matrices. The centres are required by the call but not needed here.
    static std::vector<engine::render::Instance> Instances(const ParticleSystem& p) {
        std::vector<engine::render::Instance> out;
        std::vector<glm::vec3> centres;
        p.AppendInstances(glm::quat(1, 0, 0, 0), out, centres);
        return out;
    }
    engine::Scene scene;
};

TEST_F(ParticlesTest, AnEmitterReplaysItsOwnSequenceAndLeavesTheGamesAlone) {
    engine::GameRandom().Seed(42);
    // A second generator with the same seed stands for the game's sequence as it would run with no
    // particles about.
    engine::Random expected(42);
    ParticleSystem& a = Emitter("coin_sparkle");
    ParticleSystem& b = Emitter("coin_sparkle");
    ParticleSystem& other = Emitter("coin_sparkle", glm::vec3(0), 9);
    // The emitters take turns within each frame, so if they drew from one common sequence, a and b
    // would drift apart.
    for (int frame = 0; frame < 12; ++frame)
        for (ParticleSystem* p : {&a, &b, &other}) p->Advance(1.0f / 60);
    const auto first = Instances(a), second = Instances(b), third = Instances(other);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].model, second[i].model);
    EXPECT_NE(first[0].model, third[0].model);  // another seed, other sparkles
    // Both generators must still be at the same place. A single number drawn by an emitter would
    // put the game's one ahead.
    EXPECT_EQ(engine::GameRandom().NextU32(), expected.NextU32());
}

TEST_F(ParticlesTest, TheParticleShareThinsThemOut) {
    const int burst = engine::render::ParticleKindLibrary().Find("coin_sparkle")->burst;
    // The expected counts round to the nearest whole, halves upwards: a burst of 10 gives 11 / 2 =
    // 5 at a half and 12 / 4 = 3 at a quarter. At share 0 one particle remains, so the effect
    // never vanishes.
    for (auto [share, expected] : {std::pair{1.0f, burst}, {0.5f, (burst + 1) / 2}, {0.25f, (burst + 2) / 4}, {0.0f, 1}}) {
        // Set before the emitter is made, since the burst is counted right after creation without
        // any Advance.
        engine::render::Settings().particleShare = share;
        EXPECT_EQ(static_cast<int>(Emitter("coin_sparkle").particleCount()), expected) << "share " << share;
    }
    // A looping effect's rate thins out the same way.
    std::size_t full = 0;
    // The full share has to come first, as its count is what the quarter is compared with.
    for (const float share : {1.0f, 0.25f}) {
        engine::render::Settings().particleShare = share;
        ParticleSystem& flame = Emitter("jetpack_flame");
        for (int frame = 0; frame < 30; ++frame) flame.Advance(1.0f / 60);
        // Half the full count is a loose limit for a quarter of the rate, leaving room for
        // rounding in such small numbers.
        if (share == 1) full = flame.particleCount();
        else EXPECT_LT(flame.particleCount() * 2, full) << "a quarter of the rate";
    }
}

TEST_F(ParticlesTest, OneShotsDieOutAndLoopsKeepGoing) {
    ParticleSystem& dust = Emitter("landing_dust");
    ParticleSystem& flame = Emitter("jetpack_flame");
    const engine::render::ParticleKind& kind = *engine::render::ParticleKindLibrary().Find("landing_dust");
    EXPECT_TRUE(dust.IsAlive());
    // The last particle can be born at the end of the duration and live for the longest lifetime,
    // the upper end of the range. The extra 0.05 seconds covers the uneven frame steps.
    for (float t = 0; t < kind.duration + kind.lifetime.y + 0.05f; t += 1.0f / 60) {
        dust.Advance(1.0f / 60);
        flame.Advance(1.0f / 60);
    }
    EXPECT_FALSE(dust.IsAlive());
    EXPECT_EQ(dust.particleCount(), 0u);
    // The flame has been advanced for just as long, so its survival comes from looping and not
    // from a later start.
    EXPECT_TRUE(flame.isPlaying());
    EXPECT_GT(flame.particleCount(), 4u);
    // Stop ends the emission but lets living particles finish, so the flame counts as dead only
    // after the following half second.
    flame.Stop();
    for (int frame = 0; frame < 30; ++frame) flame.Advance(1.0f / 60);
    EXPECT_FALSE(flame.IsAlive());
}

TEST_F(ParticlesTest, EveryEffectOfAKindIsOneDrawCall) {
    showcase::Build(scene);  // with a sparkle and a shimmer of its own
    auto renderer = engine::render::MakeHeadlessRenderer();
    renderer->Render(scene, {0, 0, 480, 800});
    // The showcase's own effects are already in this number, so only the calls added by the new
    // emitters are compared.
    const int before = renderer->lastFrame().drawCalls;
    // i % 3 - 1 runs through -1, 0, 1, which spreads the dust over x = -5, 0 and 5 at depths from
    // 5 to 10, all within the view.
    for (int i = 0; i < 6; ++i) Emitter("landing_dust", {static_cast<float>(i % 3 - 1) * 5, 0, 5.0f + static_cast<float>(i)});
    for (int i = 0; i < 4; ++i) Emitter("stumble_stars", {0, 1, 3.0f + static_cast<float>(i)}).Advance(0.1f);
    renderer->Render(scene, {0, 0, 480, 800});
    // Ten new emitters of two kinds add two calls, not ten.
    EXPECT_EQ(renderer->lastFrame().drawCalls, before + 2);
    // Sharing a draw call must not lose any emitter: all six dust effects are still counted as
    // visible.
    EXPECT_EQ(renderer->lastFrame().VisibleWithMesh("particle_dust"), 6);
}

TEST(ParticleKinds, BrokenKindsNameTheFileAndTheField) {
    // The kinds refer to models by name, so the models must be loaded first. Otherwise the valid
    // "particle_dust" would be refused too and hide the fault each case is about.
    ASSERT_EQ(showcase::LoadContent(), "");
    // Apart from the first, each case names a real model and has one bad or unknown field.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "k", "mesh": "no_such_model"})", "k.mesh 'no_such_model' is not a model"},
        {R"({"name": "k", "mesh": "particle_dust", "lifetime": [1, 0.5]})", "k.lifetime"},
        {R"({"name": "k", "mesh": "particle_dust", "spread": 270})", "k.spread"},
        {R"({"name": "k", "mesh": "particle_dust", "colors": ["#ffffff"]})", "k.colors"},
        {R"({"name": "k", "mesh": "particle_dust", "space": "screen"})", "k.space"},
        {R"({"name": "k", "mesh": "particle_dust", "shape": "cube"})", "k.shape"},
        {R"({"name": "k", "mesh": "particle_dust", "facing": "sun"})", "k.facing"},
        {R"({"name": "k", "mesh": "particle_dust", "sparkle": true})", "k.sparkle is not a known field"},
    };
    for (const auto& [text, mentions] : cases) {
        // A new, empty set per case, so the final check shows that the refused kind itself was not
        // kept.
        engine::render::ParticleKinds kinds;
        const std::string error =
            rendertest::LoadOneFile(text, [&](const std::filesystem::path& folder) { return kinds.LoadFolder(folder); });
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(mentions), std::string::npos) << error;
        EXPECT_TRUE(kinds.all().empty());
    }
}

} // namespace
