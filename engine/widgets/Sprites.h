#pragma once
// Sprites by name, as images name them: a bitmap (or a part of one), its nine-slice borders
// and its pixel density. The interface's own shapes are drawn by code, so
// dialogs look finished with no image files:
//   "ui/white"   a plain quad (what an image with no sprite shows)
//   "ui/panel"   rounded rectangle, corner radius 24, sliced (panels, dialogs)
//   "ui/panel-top"  the same with square bottom corners (a dialog's title bar)
//   "ui/button"  rounded rectangle, corner radius 16, sliced (buttons, fields)
//   "ui/pill"    fully rounded ends for bars 64 tall, sliced (sliders, progress bars)
//   "ui/circle"  a disc 128 across (radial fills, toggles, slider knobs)
//   "ui/shadow"  the soft shadow of "ui/panel", sliced; see PanelShadow
// Sprites are drawn at two texels per reference pixel, so corners stay smooth on large screens.
// The shapes are drawn when the first sprite is looked for: a game that draws nothing never
// draws them.
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/Bitmap.h"

namespace engine {

struct Sprite {
    std::shared_ptr<const Bitmap> bitmap;
    glm::vec4 rect{0};      // texels: x, y (from the top), width, height
    glm::vec4 border{0};    // texels not stretched by slicing: left, bottom, right, top
    float texelsPerUnit = 1; // texels per reference pixel
    // The shape's rounded corners, in reference pixels (the focus ring follows them): 0 for
    // square ones, kRound for a disc stretched over its rectangle.
    static constexpr float kRound = -1;
    float cornerRadius = 0;
    bool sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

class SpriteLibrary {
public:
    // Adds or replaces a sprite (a whole bitmap when `rect` is empty).
    void Add(std::string name, Sprite sprite);
    void Remove(std::string_view name);
    // Nothing for unknown names; the caller draws a plain quad.
    const Sprite* Find(std::string_view name) const;
    const Sprite& White() const { return *Find("ui/white"); }

private:
    void DrawShapes() const;
    mutable std::map<std::string, Sprite, std::less<>> sprites_;
    mutable bool shapesDrawn_ = false;
};

// The process's sprites, with the interface's own shapes already in.
SpriteLibrary& Sprites();

// The margin around the panel shape inside "ui/shadow", in reference pixels: the shadow
// sprite is drawn over the panel's rectangle grown by this much on each side.
inline constexpr float kShadowMargin = 24;

} // namespace engine
