/*
 * Adds the main hero's x, y and status number to the caller's row and leaves its other keys alone.
 */
#include "run/RunTrace.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "run/HeroController.h"

void WriteRunTraceFields(nlohmann::json& row) {
    const HeroController* hero = MainHero();
    if (!hero) return;
    const glm::vec3 p = hero->gameObject().position();
    row["heroX"] = p.x;
    row["heroY"] = p.y;
    row["statusHero"] = static_cast<int>(hero->statusHero);
}
