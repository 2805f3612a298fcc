/*
 * Presents a new best score with a walking hero, then passes control to the next page. CallStart
 * labels the page, starts the score display and creates the hero, which Update moves a little each
 * frame until it stands at its end point. TapToContinue picks the next page from the mystery boxes
 * in the shared Modules state. Labels are looked up from the page root, while the settings for the
 * hero's path come from the template through Configure.
 */
#include "ui/PageHighScore.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/widgets/Widgets.h"
#include "progression/PageOpenMysteryBox.h"
#include "run/HeroController.h"
#include "track/world/WorldEffects.h"
#include "ui/DialogBox.h"
#include "ui/EffectUpScore.h"

namespace {

// Shows a page in place of this one and starts the page under its child "MainCamera".
void OpenNextPage(engine::GameObject* page, std::string_view pageName) {
    slots::SetShown(page, true);
    slots::SetShown(Modules::containHighScore, false);
    engine::GameObject* camera = Modules::GetChildGameObject(page, "MainCamera");
    // The page is already shown when its start is called. The service call by page name is the
    // fallback for a camera on which CallOn returns false; without a "MainCamera" child nothing is
    // started.
    if (camera && !slots::CallOn(camera, "CallStart")) engine::services::Call(pageName, "CallStart");
}

} // namespace

void PageHighScore::Configure(engine::Params& p) {
    p.ReadOptional("pointBeginHero", pointBeginHero);
    p.ReadOptional("pointShowHero", pointShowHero);
    p.ReadOptional("angleBeginHero", angleBeginHero);
    p.ReadOptional("speedMove", speedMove);
}

void PageHighScore::Awake() { Bind(); }

void PageHighScore::Bind() {
    // Awake and ChangeAllLanguage both come here, in either order; the first call does the lookup
    // and later ones return.
    if (bound_) return;
    bound_ = true;
    const engine::GameObject& root = PageRoot();
    textTitleHighScore = dialogs::LabelOf(root, "TextTitleHighScore");
    textTapToContinue = dialogs::LabelOf(root, "TextTapToContinue");
    textHighScore = dialogs::LabelOf(root, "TextHighScore");
}

std::span<const engine::NamedMethod> PageHighScore::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&PageHighScore::CallStart>("CallStart"),
        engine::Named<&PageHighScore::TapToContinue>("TapToContinue"),
        engine::Named<&PageHighScore::ChangeAllLanguage>("ChangeAllLanguage"),
    };
    return methods;
}

engine::GameObject& PageHighScore::PageRoot() const {
    // A component placed on an object with no parent treats that object as the page.
    return gameObject().parent() ? *gameObject().parent() : gameObject();
}

void PageHighScore::CallStart() {
    ChangeAllLanguage();  // binds the labels
    // The new best counts up on its label.
    auto* countUp = textHighScore ? textHighScore->gameObject().GetComponent<EffectUpScore>() : nullptr;
    // Without a counting effect the score is written at once, rounded to the nearest integer:
    // 1234.5 becomes "1235".
    if (countUp) countUp->StartEffect(Modules::totalScore);
    else if (textHighScore) textHighScore->text = std::to_string(std::lround(Modules::totalScore));
    CreateHero();
}

void PageHighScore::ChangeAllLanguage() {
    Bind();
    const std::pair<engine::Label*, std::string_view> captions[] = {
        {textTitleHighScore, "otherNewHighScore"}, {textTapToContinue, "otherTapContinue"}};
    for (const auto& [label, key] : captions) dialogs::SetCaption(label, key);
}

void PageHighScore::CreateHero() {
    if (heroShow && !heroShow->IsDestroyed()) {
        // The shadow is removed through its own call before the hero that owns it is destroyed.
        if (auto* shadow = heroShow->GetComponentInChildren<ShadowFixed>(true)) shadow->RemoveShadow();
        scene().Destroy(heroShow);
    }
    // Cleared before the template lookup, so that an early return leaves Update with no hero to
    // move.
    heroShow = nullptr;
    TemplateSlot source = slots::HeroTemplate(Modules::codeHeroUse);
    if (!source) return;
    // The hero walks on the page's stage, in front of the stage's own camera.
    engine::GameObject* stage = PageRoot().Find("Stage");
    heroShow = scene().Instantiate(*source, stage ? stage : &PageRoot());
    heroShow->SetLocalPosition(pointBeginHero);
    heroShow->SetLocalEulerAngles(angleBeginHero);
    if (auto* hero = heroShow->GetComponent<HeroController>()) {
        hero->SetupShowMenu(1);
        const auto& running = hero->clips[static_cast<std::size_t>(TypeAniRun::runNormal)];
        if (!running.empty()) hero->CallAniMenu(running.front(), 1.0f, true);
    }
}

void PageHighScore::Update() {
    if (!heroShow || heroShow->IsDestroyed()) return;
    const glm::vec3 at = heroShow->localPosition();
    const float step = speedMove * engine::Time().deltaTime;
    const float distance = glm::length(pointShowHero - at);
    // Snapping to the end point within the last step prevents overshoot and also avoids dividing
    // by a zero distance. With the default speed 4 and a frame of 0.02 s the step is 0.08, so the
    // hero goes from z = 6 to z = 5.92 and needs about 1.1 s for the 4.5 units.
    heroShow->SetLocalPosition(distance <= step ? pointShowHero : at + (pointShowHero - at) * (step / distance));
}

void PageHighScore::TapToContinue() {
    dialogs::PlayButtonSound();
    if (Modules::totalMysteryBox >= 1) {
        slots::SetShown(Modules::containHighScore, false);
        OpenMysteryBoxPage("ShowAchievement");
    } else {
        OpenNextPage(Modules::containAchievement, "PageAchievement");
    }
}
