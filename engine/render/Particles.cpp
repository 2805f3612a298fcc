/*
 * Reads particle kinds from JSON and runs the emitters that play them. ReadKind checks a kind
 * once, and the later code leans on those checks: lifetimes above zero, a unit direction, a mesh
 * that exists. A ParticleSystem finds its kind by the effect name; Play starts the clock and the
 * burst, Advance ages, moves, removes and emits particles, and AppendInstances turns the living
 * ones into instances for drawing. Awake seeds the random numbers, so it has to run before the
 * first particle is spawned.
 */
#include "engine/render/Particles.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/base/Time.h"
#include "engine/render/ContentFiles.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelParts.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Presentation.h"

namespace engine::render {
namespace {

using nlohmann::json;

// Has to match the fields ReadKind reads: a name missing here is refused as unknown.
constexpr std::array kKindFields = {"name",     "mesh",   "duration", "loop",   "burst", "rate",
                                    "lifetime", "speed",  "direction", "spread", "gravity", "drag",
                                    "radius",   "size",   "spin",     "colors", "space", "shape", "facing"};

// Fills `kind` and returns an empty text, or returns the first error. The name is read on its own
// first, so that later messages can say which kind is at fault.
std::string ReadKind(const json& node, const std::string& where, ParticleKind& kind) {
    if (!node.is_object()) return where + ": a kind is not an object";
    Params p(node, where);
    p.Read("name", kind.name);
    if (!p.ok()) return p.error();
    const std::string at = where + ": " + kind.name;
    for (const auto& [key, _] : node.items())
        if (std::find(kKindFields.begin(), kKindFields.end(), key) == kKindFields.end())
            return fmt::format("{}.{} is not a known field", at, key);
    Params k(node, at);
    std::string space = "world", shape = "sphere", facing = "camera";
    k.Read("mesh", kind.mesh);
    k.ReadOptional("duration", kind.duration);
    k.ReadOptional("loop", kind.loop);
    k.ReadOptional("burst", kind.burst);
    k.ReadOptional("rate", kind.rate);
    k.ReadOptional("lifetime", kind.lifetime);
    k.ReadOptional("speed", kind.speed);
    k.ReadOptional("direction", kind.direction);
    k.ReadOptional("spread", kind.spread);
    k.ReadOptional("gravity", kind.gravity);
    k.ReadOptional("drag", kind.drag);
    k.ReadOptional("radius", kind.radius);
    k.ReadOptional("size", kind.size);
    k.ReadOptional("spin", kind.spin);
    k.ReadOptional("space", space);
    k.ReadOptional("shape", shape);
    k.ReadOptional("facing", facing);
    if (!k.ok()) return k.error();
    if (node.contains("colors")) {
        const json& colors = node["colors"];
        // `end` is parsed only when `start` succeeded, so testing `end` alone covers both. No
        // palette is passed, so a "$name" colour is refused here.
        const auto start = colors.is_array() && colors.size() == 2 ? ParseColor(colors[0]) : std::nullopt;
        const auto end = start ? ParseColor(colors[1]) : std::nullopt;
        if (!end) return at + ".colors is not two colours (at birth and at death)";
        kind.colorStart = *start;
        kind.colorEnd = *end;
    }
    if (space != "world" && space != "local") return at + ".space is not world or local";
    kind.local = space == "local";
    if (shape != "sphere" && shape != "ring") return at + ".shape is not sphere or ring";
    kind.ring = shape == "ring";
    if (facing != "camera" && facing != "velocity") return at + ".facing is not camera or velocity";
    kind.alongVelocity = facing == "velocity";
    if (!(kind.duration > 0)) return at + ".duration is not positive";
    if (kind.burst < 0 || kind.rate < 0) return at + ": burst and rate cannot be negative";
    // AppendInstances divides age by life, so the shortest lifetime must be above zero. Written as
    // a negation, the test also fails for NaN.
    if (!(kind.lifetime.x > 0 && kind.lifetime.y >= kind.lifetime.x)) return at + ".lifetime is not a range above 0";
    if (kind.speed.y < kind.speed.x) return at + ".speed is not a range";
    // A zero vector cannot be normalized, which is done below; InCone and Across need a unit axis.
    if (glm::length(kind.direction) < 1e-6f) return at + ".direction is zero";
    if (kind.spread < 0 || kind.spread > 180) return at + ".spread is not between 0 and 180";
    // The mesh is looked up at once, so the models must be in the library before the kinds are
    // read.
    if (Meshes().Find(kind.mesh) < 0) return fmt::format("{}.mesh '{}' is not a model", at, kind.mesh);
    kind.direction = glm::normalize(kind.direction);
    return {};
}

// FNV-1a with the seed mixed into its starting value, so emitters of one effect differ by seed,
// while the same effect and seed repeat the same random sequence.
std::uint32_t Hash(std::string_view text, std::uint32_t seed) {
    std::uint32_t h = 2166136261u ^ seed;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Two unit vectors at right angles to `axis` and to each other.
std::pair<glm::vec3, glm::vec3> Across(const glm::vec3& axis) {
    // The helper must not be parallel to the axis, or the cross product would vanish. For an
    // upright axis (0, 1, 0) the x axis is used, which gives u = (0, 0, 1) and v = (1, 0, 0).
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    return {u, glm::cross(axis, u)};
}

// A direction within `spread` degrees of `axis`, uniform over that cap of the sphere.
glm::vec3 InCone(Random& random, const glm::vec3& axis, float spread) {
    const float cosMax = std::cos(glm::radians(spread));
    // Slices of equal height on a sphere have equal area, so an even choice of z between cosMax
    // and 1 covers the cap evenly. A spread of 0 gives z = 1, the axis itself; 180 gives z from 1
    // to -1, the whole sphere.
    const float z = 1 - random.Value() * (1 - cosMax);
    // Rounding could bring the difference just below zero, and its root would then be NaN.
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    const float a = random.Value() * glm::two_pi<float>();
    const auto [u, v] = Across(axis);
    return axis * z + u * (r * std::cos(a)) + v * (r * std::sin(a));
}

// Where a particle starts, around the emitter.
glm::vec3 StartOffset(Random& random, const ParticleKind& kind) {
    if (kind.radius <= 0) return glm::vec3(0);
    // The cube root spreads the starts evenly through the ball's volume: half the radius holds an
    // eighth of it, and a random value of 0.125 gives just 0.5.
    if (!kind.ring) return InCone(random, {0, 1, 0}, 180) * (kind.radius * std::cbrt(random.Value()));
    // The ring lies in the plane across the kind's direction, as a band from 0.6 of the radius out
    // to the full radius.
    const auto [u, v] = Across(kind.direction);
    const float a = random.Value() * glm::two_pi<float>();
    return (u * std::cos(a) + v * std::sin(a)) * (kind.radius * random.Range(0.6f, 1.0f));
}

// The turn that lays a mesh's z axis along `motion` (none for a particle at rest).
glm::quat AlongMotion(const glm::vec3& motion) {
    // The quaternion made from two vectors needs both at unit length, and the threshold keeps the
    // division away from zero.
    const float length = glm::length(motion);
    return length > 1e-6f ? glm::quat(glm::vec3(0, 0, 1), motion / length) : glm::quat(1, 0, 0, 0);
}

} // namespace

std::string ParticleKinds::LoadFolder(const std::filesystem::path& folder) {
    return LoadNamedEntries(folder, entries_, ReadKind);
}

ParticleKinds& ParticleKindLibrary() {
    static ParticleKinds kinds;
    return kinds;
}

void ParticleSystem::Configure(Params& p) {
    p.Read("effect", effect);
    p.ReadOptional("playOnAwake", playOnAwake);
    int seedValue = 0;
    p.ReadOptional("seed", seedValue);
    // A negative seed wraps round: -1 becomes 4294967295. It takes effect in Awake, so it must be
    // set before then.
    seed = static_cast<std::uint32_t>(seedValue);
}

void ParticleSystem::Awake() { random_.Seed(Hash(effect, seed)); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

// Null when the library has no kind of that name; the callers here then do nothing or return a
// neutral value.
const ParticleKind* ParticleSystem::Kind() const { return ParticleKindLibrary().Find(effect); }

// Starts the effect afresh but leaves the particles still alive. The burst is scaled by
// particleShare and never falls below one: 10 at a share of 0.25 is 2.5, rounded to 3, and 1 at
// 0.1 is still 1.
void ParticleSystem::Play() {
    const ParticleKind* kind = Kind();
    if (!kind) return;
    playing_ = true;
    clock_ = 0;
    owed_ = 0;
    if (kind->burst > 0) Emit(std::max(1, static_cast<int>(std::lround(static_cast<float>(kind->burst) * Settings().particleShare))));
}

// Ends only the emission; Advance goes on ageing the living particles until none is left.
void ParticleSystem::Stop() { playing_ = false; }

// Works whether or not the effect is playing. What would exceed kMaxParticles is dropped, not kept
// for later.
void ParticleSystem::Emit(int count) {
    const ParticleKind* kind = Kind();
    if (!kind) return;
    for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) Spawn(*kind);
}

void ParticleSystem::Spawn(const ParticleKind& kind) {
    Particle p;
    const glm::vec3 offset = StartOffset(random_, kind);
    glm::vec3 direction = InCone(random_, kind.direction, kind.spread);
    // Local particles stay in the emitter's coordinates and follow it when drawn. The others are
    // placed in the world once, at birth, and stay behind when the emitter moves on.
    if (kind.local) {
        p.position = offset;
    } else {
        const GameObject& o = gameObject();
        p.position = o.TransformPoint(offset);
        // Normalized again because the emitter's matrix may carry a scale, which would otherwise
        // alter the speed.
        direction = glm::normalize(glm::mat3(o.localToWorld()) * direction);
    }
    p.velocity = direction * random_.Range(kind.speed.x, kind.speed.y);
    p.life = random_.Range(kind.lifetime.x, kind.lifetime.y);
    p.angle = random_.Range(0.0f, 360.0f);
    p.spin = random_.Range(-kind.spin, kind.spin);
    particles_.push_back(p);
}

float ParticleSystem::duration() const {
    const ParticleKind* kind = Kind();
    return kind ? kind->duration : 0;
}

void ParticleSystem::Update() { Advance(Time().deltaTime); }

void ParticleSystem::Advance(float seconds) {
    if (particles_.empty() && !playing_) return;  // an effect at rest: nothing to look up
    const ParticleKind* kind = Kind();
    if (!kind || seconds <= 0) return;
    // Where the particles are matters only to the picture; how long they live decides when
    // the effect is done, which the game asks.
    const float keep = std::max(0.0f, 1 - kind->drag * seconds);
    const bool moved = presentation::FramesDrawn();
    for (Particle& p : particles_) {
        p.age += seconds;
        if (!moved) continue;
        p.velocity.y += kind->gravity * seconds;
        p.velocity *= keep;
        p.position += p.velocity * seconds;
        p.angle += p.spin * seconds;
    }
    // Removing the dead before emitting frees their places under kMaxParticles for this step's new
    // particles, which start at age 0.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;

    // Fractions are carried over: at rate 30, full share and 0.02 s steps, 0.6 is owed, then 1.2,
    // which emits one and leaves 0.2. Only time within the duration counts, so a 0.25 s step at
    // clock 0.9 of 1 earns 0.1 s.
    owed_ += kind->rate * Settings().particleShare * std::min(seconds, kind->duration - clock_);
    for (; owed_ >= 1; owed_ -= 1) Emit(1);
    clock_ += seconds;
    if (clock_ < kind->duration) return;
    // Going through Play sets the clock and the owed fraction to zero and gives the burst again on
    // each round.
    if (kind->loop) Play();
    else playing_ = false;
}

// Keeps the id found by name until the library's generation changes, which saves a lookup on each
// call. The id is -1 when the kind or its mesh is not found.
int ParticleSystem::MeshId() const {
    const MeshLibrary& library = Meshes();
    if (meshGeneration_ != library.generation()) {
        const ParticleKind* kind = Kind();
        meshId_ = kind ? library.Find(kind->mesh) : -1;
        meshGeneration_ = library.generation();
    }
    return meshId_;
}

// Adds one instance and one centre per particle, in the same order, so the two lists grow in step.
void ParticleSystem::AppendInstances(const glm::quat& facing, std::vector<Instance>& out,
                                     std::vector<glm::vec3>& centres) const {
    const ParticleKind* kind = Kind();
    if (!kind) return;
    const glm::mat4& emitter = gameObject().localToWorld();
    for (const Particle& p : particles_) {
        const float f = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const glm::vec3 at = kind->local ? glm::vec3(emitter * glm::vec4(p.position, 1)) : p.position;
        const float size = glm::mix(kind->size.x, kind->size.y, f);
        // A local velocity is first turned into world space by the emitter's matrix. In the other
        // case the spin about the mesh's own z axis applies first and `facing` after it, so the
        // mesh rolls within the plane it is turned to.
        const glm::quat turn = kind->alongVelocity ? AlongMotion(kind->local ? glm::mat3(emitter) * p.velocity : p.velocity)
                                                   : facing * glm::angleAxis(glm::radians(p.angle), glm::vec3(0, 0, 1));
        // Read from the right: scale, then turn, then move. Another order would scale or swing the
        // particle's position too.
        const glm::mat4 model =
            glm::translate(glm::mat4(1), at) * glm::mat4_cast(turn) * glm::scale(glm::mat4(1), glm::vec3(size));
        out.push_back({model, glm::mix(kind->colorStart, kind->colorEnd, f)});
        centres.push_back(at);
    }
}

} // namespace engine::render
