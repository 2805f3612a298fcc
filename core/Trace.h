#pragma once
// The game-state fields of one step of the per-step trace (--trace), named after the fields.
#include <nlohmann/json_fwd.hpp>

void WriteTraceFields(nlohmann::json& row);
