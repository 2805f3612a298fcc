#include "flow/RunIntro.h"

#include <glm/geometric.hpp>

#include "core/GameHooks.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/widgets/Widgets.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"

namespace {

// A straight step towards the target of at most `step` units.
glm::vec3 StepTowards(glm::vec3 from, glm::vec3 to, float step) {
    const glm::vec3 way = to - from;
    const float length = glm::length(way);
    return length <= step || length == 0 ? to : from + way * (step / length);
}

} // namespace

void RunIntro::StartMainGame() {
    Modules::statusGame = StatusGame::start;
    Modules::PlayAudioClipFree(Modules::audioSurprise, false);
    if (HeroController* hero = MainHero()) {
        engine::GameObject& body = hero->gameObject();
        Modules::RemoveModelUseItem(&body, "Skis");
        pointHeroTarget = body.position();
        body.SetPosition({hero->pointShowHero.x, Modules::pointHeroTerrain, hero->pointShowHero.z});
        for (engine::GameObject* part : hero->listObjectHide)
            if (part) part->SetActive(false);
        timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1.0f, false);
    } else {
        timeAniStart = 0;
    }
    if (EnemyController* chaser = FindChaser(scene())) {
        chaser->CallAniMenu(chaser->aniRun, 1.0f);
        pointEnemyLeftTarget = {chaser->pointX, chaser->gameObject().position().y, chaser->pointZNear};
    }
    runTimeAniStart = 0;
    mesAniStart = true;
    // The police car of the menu scene drives off once the run is well under way (the main
    // page beside this component hides it).
    for (const auto& component : gameObject().components())
        for (const engine::NamedMethod& m : component->NamedMethods())
            if (m.name == "HideCarPolice") component->Invoke("HideCarPolice", 5.0f);
}

void RunIntro::Update() {
    if (!mesAniStart) return;
    if (runTimeAniStart >= timeAniStart) return FinishIntro();
    const float dt = engine::Time().deltaTime;
    const float step = kMoveSpeed * dt;
    bool heroInPlace = true;
    if (HeroController* hero = MainHero()) {
        engine::GameObject& body = hero->gameObject();
        body.SetPosition(StepTowards(body.position(), pointHeroTarget, step));
        heroInPlace = body.position() == pointHeroTarget;
    }
    // The chaser waits until the hero stands in its place (the hero runs in from near the
    // camera, and a chaser moving meanwhile would pass in front of it), then steps back to its
    // depth beside the lane and only then into the lane, where the hero is seen above it.
    if (EnemyController* chaser = FindChaser(scene()); chaser && heroInPlace) {
        const glm::vec3 here = chaser->gameObject().position();
        const glm::vec3 besideTheLane(here.x, pointEnemyLeftTarget.y, pointEnemyLeftTarget.z);
        chaser->gameObject().SetPosition(StepTowards(here, here == besideTheLane ? pointEnemyLeftTarget : besideTheLane, step));
    }
    runTimeAniStart += dt;
}

void RunIntro::FinishIntro() {
    mesAniStart = false;
    HeroController* hero = MainHero();
    if (hero) hero->gameObject().SetPosition(pointHeroTarget);
    Modules::statusGame = StatusGame::play;
    // The page shows the run layer, offers the item buttons and later the score target.
    Hooks().takeRunOver(gameObject());
    if (hero) {
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    if (EnemyController* chaser = FindChaser(scene())) chaser->ReStart(false);
    slots::SetShown(Modules::panelMissions, false);
    slots::SetShown(Modules::panelChallenge, false);
    if (Modules::gameGuide != "YES") {
        Hooks().showMissionsChallenge();
        return;
    }
    // A race has no time for the guide: it is over for good.
    if (Modules::startViewOnline) {
        Modules::gameGuide = "NO";
        return;
    }
    Hooks().allowHoverbike(false);
    slots::SetShown(Modules::panelGameGuide, true);
    if (engine::Label* text = slots::ChildLabel(Modules::panelGameGuide, "TextGuide"))
        text->text = languages::LocalText("playSwipeLeft");
    Modules::distanceEnemy = 2;
}
