#pragma once
// Particle effects: small sprays of one mesh each (coin sparkle, landing dust, stumble stars,
// jetpack flame, magnet shimmer), simulated on the CPU and drawn by the renderer with one
// instanced call per mesh, so every effect of a kind in the frame costs one call. Kinds are
// content (content/effects/*.json, one kind or a list):
//
//   { "name": "coin_sparkle", "mesh": "particle_star", "duration": 0.2, "loop": false,
//     "burst": 10, "rate": 0, "lifetime": [0.3, 0.6], "speed": [2, 4], "direction": [0, 1, 0],
//     "spread": 70, "gravity": -6, "drag": 1.5, "radius": 0.3, "size": [0.4, 0.05],
//     "spin": 360, "colors": ["#fff6b0", "#ffd23f00"], "space": "world" }
//
// "spread" is the half angle in degrees of the cone particles leave in (180: every way);
// "space" local keeps them with the emitter (the shimmer around the hero), world leaves them
// where they were made (dust stays on the road). "shape" ring starts particles on a ring of
// "radius" around the direction (between 0.6 and 1 of it) instead of anywhere in the sphere,
// leaving the middle clear (the speed lines of a flight); "facing" velocity lays each
// particle's mesh along its motion (its z axis) instead of turning it to the camera, for
// streaks. Each emitter draws from its own generator,
// seeded from its kind and its own seed, so effects never change the game's random sequence
// and a replay shows the same sparkles. The render settings' particle share thins them out.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/ContentFiles.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine::render {

struct ParticleKind {
    std::string name;
    std::string mesh;
    float duration = 0.5f;  // seconds of emitting
    bool loop = false;      // emits again after each duration
    int burst = 0;          // particles at the start of each duration
    float rate = 0;         // particles per second while emitting
    glm::vec2 lifetime{0.5f, 1.0f};
    glm::vec2 speed{1, 2};
    glm::vec3 direction{0, 1, 0};
    float spread = 30;
    float gravity = 0;      // added to the upward speed every second
    float drag = 0;         // share of the speed lost every second
    float radius = 0;       // particles start anywhere in this sphere around the emitter
    glm::vec2 size{0.3f, 0.1f};  // at birth and at death
    float spin = 0;         // degrees per second, at most, either way
    glm::vec4 colorStart{1};
    glm::vec4 colorEnd{1, 1, 1, 0};
    bool local = false;
    bool ring = false;           // starts on a ring around the direction
    bool alongVelocity = false;  // the mesh's z axis follows the motion
};

class ParticleKinds : public ByName<ParticleKind> {
public:
    // Reads every .json file of the folder (a kind or a list of them). Returns an empty text,
    // or one line naming the file and the field (and nothing is kept). Needs the meshes.
    std::string LoadFolder(const std::filesystem::path& folder);
};

ParticleKinds& ParticleKindLibrary();

class ParticleSystem : public Component {
public:
    static constexpr std::size_t kMaxParticles = 256;

    std::string effect;        // a kind name
    bool playOnAwake = true;   // plays whenever its object is switched on (pooled effects too)
    std::uint32_t seed = 0;    // mixed into the emitter's own generator

    void Configure(Params& p) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void Play();   // starts emitting from the start of the duration (with its burst)
    void Stop();   // stops emitting; live particles fade out
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }
    // Seconds of emitting in one play (particles live on after it).
    float duration() const;
    // Moves the effect on by `seconds` (Update does this with the frame's scaled time).
    void Advance(float seconds);

    // For the draw list: the kind's mesh id, and an instance per live particle, turned to
    // face the camera (`facing`, the camera's rotation).
    int MeshId() const;
    void AppendInstances(const glm::quat& facing, std::vector<Instance>& out, std::vector<glm::vec3>& centres) const;

private:
    struct Particle {
        glm::vec3 position{0};  // world or emitter space (see ParticleKind::local)
        glm::vec3 velocity{0};
        float age = 0;
        float life = 1;
        float angle = 0;
        float spin = 0;
    };
    const ParticleKind* Kind() const;
    void Spawn(const ParticleKind& kind);

    std::vector<Particle> particles_;
    Random random_;
    float clock_ = 0;        // seconds into the current duration
    float owed_ = 0;         // fraction of a particle the rate has built up
    bool playing_ = false;
    mutable int meshId_ = -1;
    mutable std::uint64_t meshGeneration_ = ~0ull;
};

} // namespace engine::render
