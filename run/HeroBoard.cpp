// The hoverboard on the hero (called up by a double tap, ended by its timer panel or when it
// absorbs a hit) and the first-run guide's steps that the hero's actions advance.
#include <array>

#include "core/GameHooks.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "run/HeroController.h"

namespace {

// Per action (1 left, 2 right, 3 up, 4 down): the guide step it answers, the next prompt and
// where the arrow turns (no turn: the arrow goes away).
struct GuideStepOf {
    int step;
    std::string_view prompt;
    float arrowZ;
    bool arrowShown;
};
constexpr std::array<GuideStepOf, 4> kGuideSteps = {{
    {0, "playSwipeRight", 180, true},
    {1, "playSwipeUp", 270, true},
    {2, "playSwipeDown", 90, true},
    {3, "playUseHoverboard", 0, false},
}};

} // namespace

void HeroController::GuideStep(int action) {
    if (Modules::gameGuide != "YES" || action < 1 || action > 4) return;
    const GuideStepOf& step = kGuideSteps[static_cast<std::size_t>(action - 1)];
    if (Modules::stepGuide != step.step) return;
    Modules::stepGuide = step.step + 1;
    ShowGuideText(step.prompt);
    engine::GameObject* arrow = Modules::GetChildGameObject(Modules::panelGameGuide, "ArrowGuide");
    if (!arrow) return;
    if (step.arrowShown) arrow->SetLocalEulerAngles({0, 0, step.arrowZ});
    else arrow->SetActive(false);
}

void HeroController::ShowGuideText(std::string_view key) {
    engine::GameObject* text = Modules::GetChildGameObject(Modules::panelGameGuide, "TextGuide");
    auto* label = text ? text->GetComponent<engine::Label>() : nullptr;
    if (!label) return;
    label->text = languages::LocalText(key);
}

void HeroController::RemoveGuide() {
    if (Modules::panelGameGuide) Modules::panelGameGuide->SetActive(false);
    Hooks().showMissionsChallenge();
}

void HeroController::UseSkis() {
    if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() || Modules::totalSkis < 1)
        return;
    if (Modules::gameGuide == "YES") {
        if (Modules::stepGuide == 4) {
            Modules::stepGuide = 5;
            if (Modules::totalHeadStart < 1) {
                ShowGuideText("playBeginMove");
                Modules::gameGuide = "NO";
                Modules::SaveGameGuide();
                Invoke("RemoveGuide", 1.0f);
            } else {
                Hooks().allowHoverbike(true);
                ShowGuideText("playUseHoverbike");
                engine::GameObject* icon = Modules::GetChildGameObject(Modules::panelGameGuide, "IconItemBuy");
                if (auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr) image->SetEnabled(true);
            }
        }
        if (Modules::gameGuide == "YES" && Modules::stepGuide != 5) return;
    }
    Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
    Hooks().showItemTimer(TypeItems::hoverboard, Modules::listIconItem.empty() ? SpriteName() : Modules::listIconItem.front());
    Modules::useSkis = true;
    Modules::totalSkis -= 1;
    Modules::SaveSkis();
    skisNow = Modules::SetModelUseItem(&gameObject(), codeBody, mySkis, "Skis", true);

    if (typeAniRun == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
    else if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
    const auto& callClips = clips[static_cast<std::size_t>(Index(TypeAniRun::callSkis))];
    if (aniHero && !callClips.empty() && aniHero->HasClip(callClips.front())) {
        PlayKind(TypeAniRun::callSkis);  // running resumes on the board when it ends
    } else {
        RemoveSpeedSlow();
        PlayRunStyle();
    }
    ResetDown(false, false);
}

void HeroController::EndHoverboard() {
    // The board's timer panel ends it when it closes; without a panel it ends at once.
    if (!Hooks().removeItemTimers(TypeItems::hoverboard)) RemoveSkisItem(true);
}

void HeroController::RemoveSkisItem(bool setAni) {
    Modules::useSkis = false;
    Modules::RemoveModelUseItem(&gameObject(), "Skis");
    // The board hidden in a flight is the same model: it is gone too.
    skisNow = skisHide = nullptr;
    if (setAni) SetAniRemoveSkis();
}

void HeroController::SetAniRemoveSkis() {
    const TypeAniRun before = typeAniRun;
    if (typeAniRun == TypeAniRun::runSkisMagnet) typeAniRun = TypeAniRun::runMagnet;
    else if (typeAniRun == TypeAniRun::runSkis) typeAniRun = TypeAniRun::runNormal;
    if (typeAniRun != before) PlayRunStyle();
    ResetDown(false, false);
}
