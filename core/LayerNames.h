#pragma once
// The physics layers the game's content names; content/track/layers.json gives their numbers.
#include <string_view>

namespace layer_names {
inline constexpr std::string_view kTerrain = "MCG-Terrain";  // road, ramps, roofs: what the hero stands on
inline constexpr std::string_view kBarrier = "MCG-Barrier";  // what the hero crashes into
inline constexpr std::string_view kItem = "MCG-Item";        // pickups
inline constexpr std::string_view kHero = "MCG-Hero";        // the hero's collider
} // namespace layer_names
