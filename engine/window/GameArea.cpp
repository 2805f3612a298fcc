/*
 * Fits the portrait game area into a window and converts mouse points into it. The other functions
 * take FitGameArea's result, so it must be computed anew when the drawable changes size.
 */
#include "engine/window/GameArea.h"

#include <glm/common.hpp>

#include <algorithm>

namespace engine::window {

render::Viewport FitGameArea(int drawableWidth, int drawableHeight) {
    const int w = std::max(drawableWidth, 1), h = std::max(drawableHeight, 1);
    render::Viewport area;
    // Widest the height allows, or tallest the width allows, keeping 480:800.
    if (static_cast<long long>(w) * kReferenceHeight > static_cast<long long>(h) * kReferenceWidth) {
        // 1920 x 1080 lands here: 1080 high, 1080 * 480 / 800 = 648 wide, x = 636.
        area.height = h;
        area.width = std::max(1, h * kReferenceWidth / kReferenceHeight);
    } else {
        area.width = w;
        area.height = std::max(1, w * kReferenceHeight / kReferenceWidth);
    }
    area.x = (w - area.width) / 2;
    area.y = (h - area.height) / 2;
    return area;
}

glm::vec2 ToGamePoint(const render::Viewport& area, int drawableHeight, glm::vec2 fromTopLeft) {
    // Flips y to count from the bottom; the area's corner then becomes the origin.
    const float fromBottom = static_cast<float>(drawableHeight) - fromTopLeft.y;
    return {fromTopLeft.x - static_cast<float>(area.x), fromBottom - static_cast<float>(area.y)};
}

// Points on the edges count as inside, so whatever ClampToGame returns for the same area passes.
bool InsideGame(const render::Viewport& area, glm::vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(area.width) && p.y <= static_cast<float>(area.height);
}

glm::vec2 ClampToGame(const render::Viewport& area, glm::vec2 p) {
    return glm::clamp(p, glm::vec2(0), glm::vec2(static_cast<float>(area.width), static_cast<float>(area.height)));
}

} // namespace engine::window
