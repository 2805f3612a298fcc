/*
 * Colours the result stage after a race: Configure reads a win and a lose pair of colours, and
 * SetColor applies one of them.
 */
#include "race/ColorBGWinLose.h"

#include "core/Modules.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"

void ColorBGWinLose::Configure(engine::Params& p) {
    engine::render::ReadColor(p, "winBackground", winBackground);
    engine::render::ReadColor(p, "loseBackground", loseBackground);
    engine::render::ReadColor(p, "winGlow", winGlow);
    engine::render::ReadColor(p, "loseGlow", loseGlow);
}

void ColorBGWinLose::SetColor(bool winStatus) {
    if (auto* camera = gameObject().GetComponentInChildren<engine::render::Camera>(true)) {
        // The sky has to be switched off for the flat clear colour to be seen.
        camera->clearToSky = false;
        camera->clearColor = winStatus ? winBackground : loseBackground;
    }
    engine::GameObject* glow = Modules::GetChildGameObject(&gameObject(), "Glow");
    // A stage without a "Glow" object or its renderer still gets the background.
    if (auto* renderer = glow ? glow->GetComponent<engine::render::MeshRenderer>() : nullptr)
        renderer->color = winStatus ? winGlow : loseGlow;
}
