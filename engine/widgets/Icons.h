#pragma once
// The game's item icons, drawn at start-up from outlines in a unit square: white shapes that
// an Image tints, like every other interface sprite. Names: "icon/hoverboard", "icon/sneaker",
// "icon/magnet", "icon/jetpack", "icon/multiplier", "icon/hoverbike", "icon/headstart",
// "icon/scorebooster", "icon/key", "icon/arrow" (pointing left), "icon/lock", "icon/player".
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets/Sprites.h"

namespace engine {

std::vector<std::pair<std::string, Sprite>> ItemIcons(float texelsPerUnit);

} // namespace engine
