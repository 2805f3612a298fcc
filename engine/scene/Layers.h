#pragma once
// Named layers (0..31). Layer 0 is "Default"; the game names the others from its content.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

constexpr int kLayerCount = 32;

// The layer with this name, or -1 when no layer has it.
int NameToLayer(std::string_view name);
std::string_view LayerToName(int layer);
// Gives a layer its name (content start-up); returns false for a bad index.
bool SetLayerName(int layer, std::string name);
// A mask of the named layers; unknown names add nothing.
std::uint32_t LayerMask(std::initializer_list<std::string_view> names);

} // namespace engine
