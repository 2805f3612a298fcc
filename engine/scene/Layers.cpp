/*
 * Keeps one table of layer names, translates between names and indices, and packs sets of names
 * into bit masks. The functions share that table, so a name given by SetLayerName shows up in
 * later lookups and masks.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int NameToLayer(std::string_view name) {
    const auto& names = Names();
    // The lowest index wins when two layers share a name. The empty test keeps an empty name from
    // matching an unnamed slot.
    for (int i = 0; i < kLayerCount; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

std::string_view LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

bool SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    Names()[layer] = std::move(name);
    return true;
}

std::uint32_t LayerMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

} // namespace engine
