/*
 * Lets the curvature of the world wander at random between limits and hands it to the render
 * settings. CurvedController changes the bend and bias of the CurvedWorld on its own object in
 * physics steps, and CurvedWorld::Apply copies them into Settings(), so a drift reaches the
 * picture only once Apply runs. Start has to find that CurvedWorld first, or FixedUpdate does
 * nothing.
 */
#include "engine/render/world/WorldBend.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/world/WorldInputs.h"
#include "engine/scene/GameObject.h"

namespace engine::render {
namespace {

constexpr float kBendUnit = 0.001f;

// One value's drift for one step (see CurvedController).
void Drift(float& value, float low, float high, const glm::vec2& speed, bool& running, float& rate, float worldSpeed,
           Random& random) {
    // Choosing a rate takes a step of its own, in which value stands still. The rate then holds
    // until value passes a limit and is put back on it: with high 5, value 4.8 and rate 0.3, the
    // sum 5.1 becomes 5 and the next step draws a new rate.
    if (!running) {
        rate = random.Range(speed.x, speed.y) * worldSpeed;
        running = true;
        return;
    }
    value += rate;
    if (value > high) value = high;
    else if (value < low) value = low;
    else return;
    running = false;
}

} // namespace

void CurvedWorld::Configure(Params& p) {
    p.ReadOptional("bend", bend);
    p.ReadOptional("bias", bias);
}

void CurvedWorld::Apply() const {
    Settings().bend = bend * kBendUnit;
    Settings().bias = bias;
}

void CurvedWorld::OnDisable() {
    // Settings() is shared, so the curve would outlast this component if it were not zeroed here.
    Settings().bend = {0, 0};
    Settings().bias = {0, 0};
}

void CurvedController::Configure(Params& p) {
    for (auto [key, field] : {std::pair{"maxXBend", &maxXBend}, {"minXBend", &minXBend}, {"maxXBias", &maxXBias},
                              {"minXBias", &minXBias}, {"maxYBend", &maxYBend}, {"minYBend", &minYBend},
                              {"maxYBias", &maxYBias}, {"minYBias", &minYBias}})
        p.ReadOptional(key, *field);
    for (auto [key, field] : {std::pair{"speedXBend", &speedXBend}, {"speedYBend", &speedYBend},
                              {"speedXBias", &speedXBias}, {"speedYBias", &speedYBias}})
        p.ReadOptional(key, *field);
    int seedValue = static_cast<int>(seed);
    p.ReadOptional("seed", seedValue);
    seed = static_cast<std::uint32_t>(seedValue);
}

void CurvedController::Start() {
    random_.Seed(seed);
    // The player's setting is read here and not in FixedUpdate, so a later change does not stop a
    // drift under way.
    if (!World().curvedWorld) {
        gameObject().SetActive(false);
        return;
    }
    curved_ = gameObject().GetComponent<CurvedWorld>();
}

void CurvedController::FixedUpdate() {
    const WorldInputs world = World();
    if (!curved_ || world.phase != WorldPhase::Play) return;
    // The four values draw from one random_, so changing the order of these calls changes the
    // course a given seed produces.
    Drift(curved_->bend.x, minXBend, maxXBend, speedXBend, mesRunXBend, valueXBend, world.worldSpeed, random_);
    Drift(curved_->bend.y, minYBend, maxYBend, speedYBend, mesRunYBend, valueYBend, world.worldSpeed, random_);
    Drift(curved_->bias.x, minXBias, maxXBias, speedXBias, mesRunXBias, valueXBias, world.worldSpeed, random_);
    Drift(curved_->bias.y, minYBias, maxYBias, speedYBias, mesRunYBias, valueYBias, world.worldSpeed, random_);
}

} // namespace engine::render
