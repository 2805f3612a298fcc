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
}

void Image::Emit(UiDrawList& list, const WidgetFrame& frame) {
    const Sprite* found = sprite.empty() ? nullptr : Sprites().Find(sprite);
    if (!found && !sprite.empty()) {
        static std::set<std::string, std::less<>> warned;
        if (warned.insert(sprite).second) log::Warn("image on '{}': no sprite named '{}', drawn plain", gameObject().name(), sprite);
    }
    const Sprite& s = found ? *found : Sprites().White();
    Rect r = frame.rect;
    if (preserveAspect && !s.sliced() && s.rect.z > 0 && s.rect.w > 0) {
        const float aspect = s.rect.z / s.rect.w;
        glm::vec2 size = r.size();
        if (size.x > size.y * aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        r = Rect::FromMinSize(r.center() - size * 0.5f, size);
    }
    const SpriteFill spriteFill{fill, fillAmount, fillFromRight, fillClockwise, fillStartAngle};
    EmitSprite(list, s, r, frame.toScreen, color * frame.tint, spriteFill);
}

} // namespace engine
