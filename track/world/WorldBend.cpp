/*
 * Feeds a slowly wandering curve into the render settings. CurvedController changes bend and bias
 * on the CurvedWorld of the same object during physics steps, and CurvedWorld copies them to the
 * settings in LateUpdate. Those settings outlive the component, so OnDisable has to write zeros
 * there.
 */
#include "track/world/WorldBend.h"

#include "core/Modules.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr float kBendUnit = 0.001f;

// One value's drift for one step (see CurvedController).
void Drift(float& value, float low, float high, const glm::vec2& speed, bool& running, float& rate, float worldSpeed,
           engine::Random& random) {
    if (!running) {
        rate = random.Range(speed.x, speed.y) * worldSpeed;
        running = true;
        return;
    }
    // With value 0.95, rate 0.1 and high 1, this step stops at 1 and the next one only draws a new
    // rate. If that rate also points up, the value is held at 1 again and another rate is drawn.
    value += rate;
    if (value > high) value = high;
    else if (value < low) value = low;
    else return;
    running = false;
}

} // namespace

void CurvedWorld::Configure(engine::Params& p) {
    p.ReadOptional("bend", bend);
    p.ReadOptional("bias", bias);
}

void CurvedWorld::Apply() const {
    engine::render::Settings().bend = bend * kBendUnit;
    engine::render::Settings().bias = bias;
}

void CurvedWorld::OnDisable() {
    engine::render::Settings().bend = {0, 0};
    engine::render::Settings().bias = {0, 0};
}

void CurvedController::Configure(engine::Params& p) {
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
    if (Modules::curvedWorld == 0) {
        gameObject().SetActive(false);
        return;
    }
    // Stays null when the setting is off, which makes FixedUpdate return at once.
    curved_ = gameObject().GetComponent<CurvedWorld>();
}

void CurvedController::FixedUpdate() {
    if (!curved_ || Modules::statusGame != StatusGame::play) return;
    const float speed = Modules::speedGame;
    // The four values share one generator, so changing the order of these calls changes the path a
    // given seed produces.
    Drift(curved_->bend.x, minXBend, maxXBend, speedXBend, mesRunXBend, valueXBend, speed, random_);
    Drift(curved_->bend.y, minYBend, maxYBend, speedYBend, mesRunYBend, valueYBend, speed, random_);
    Drift(curved_->bias.x, minXBias, maxXBias, speedXBias, mesRunXBias, valueXBias, speed, random_);
    Drift(curved_->bias.y, minYBias, maxYBias, speedYBias, mesRunYBias, valueYBias, speed, random_);
}
