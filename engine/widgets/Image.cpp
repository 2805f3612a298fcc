/*
 * Draws one sprite into a widget's rectangle. Configure reads the settings, and Emit looks the
 * sprite up by name on each draw, falls back to the white sprite, settles the rectangle, fill and
 * transform, and hands them to EmitSprite.
 */
#include <set>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Graphics.h"
#include "engine/widgets/SpriteGeometry.h"
#include "engine/widgets/WidgetParams.h"

namespace engine {

void Image::Configure(Params& p) {
    ConfigureGraphic(p);
    p.ReadOptional("sprite", sprite);
    std::string mode = "none";
    p.ReadOptional("fill", mode);
    if (mode == "horizontal") fill = Fill::Horizontal;
    else if (mode == "radial") fill = Fill::Radial;
    else if (mode != "none") p.Fail("fill", "is not none, horizontal or radial");
    p.ReadOptional("fillAmount", fillAmount);
    p.ReadOptional("fillFromRight", fillFromRight);
    p.ReadOptional("fillClockwise", fillClockwise);
    p.ReadOptional("fillStartAngle", fillStartAngle);
    p.ReadOptional("preserveAspect", preserveAspect);
    p.ReadOptional("pointing", pointing);
}

void Image::Emit(UiDrawList& list, const WidgetFrame& frame) {
    const Sprite* found = sprite.empty() ? nullptr : Sprites().Find(sprite);
    if (!found && !sprite.empty()) {
        // The set is shared by all images, so a missing name is logged once however many images or
        // frames use it. An empty name draws plain without a warning.
        static std::set<std::string, std::less<>> warned;
        if (warned.insert(sprite).second) log::Warn("image on '{}': no sprite named '{}', drawn plain", gameObject().name(), sprite);
    }
    const Sprite& s = found ? *found : Sprites().White();
    Rect r = frame.rect;
    // Shrinks one side to keep the proportions and stays centred: a 200 by 100 sprite in a 100 by
    // 100 rectangle has aspect 2 and becomes 100 by 50. The size checks keep the divisions from
    // zero.
    if (preserveAspect && !s.sliced() && s.rect.z > 0 && s.rect.w > 0) {
        const float aspect = s.rect.z / s.rect.w;
        glm::vec2 size = r.size();
        if (size.x > size.y * aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        r = Rect::FromMinSize(r.center() - size * 0.5f, size);
    }
    // Right to left, a horizontal fill grows from the other side and a pointing image turns
    // round about its middle.
    const SpriteFill spriteFill{fill, fillAmount, fillFromRight != frame.mirrored, fillClockwise, fillStartAngle};
    Affine2 toScreen = frame.toScreen;
    // Maps x to min.x + max.x - x, so a rectangle from 10 to 30 swaps its ends and stays in place.
    if (pointing && frame.mirrored) toScreen = toScreen * Affine2{{-1, 0}, {0, 1}, {r.min.x + r.max.x, 0}};
    EmitSprite(list, s, r, toScreen, color * frame.tint, spriteFill);
}

} // namespace engine
