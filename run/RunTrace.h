#pragma once
// The hero's fields of one row of the per-step trace: heroX and heroY (the hero's position)
// and statusHero (its number). Nothing is written while there is no hero.
#include <nlohmann/json_fwd.hpp>

void WriteRunTraceFields(nlohmann::json& row);
