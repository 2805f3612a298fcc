/*
 * Turns a touched item into its effect in two stages. PickUpItem deals with the object on the
 * track: it moves the hero or the camera where the kind asks for it, plays the effect and resets
 * the item. CollectItem then applies the kind to the totals, the hooks, the bonus box or a
 * power-up; gates and tunnel markers return before that stage. A letter travels between the stages
 * in the hero's valueChallenge and indexChallenge, so these must be set first. AddRunCoin also
 * serves coins that a magnet brings in, which pass through neither stage.
 */
#include "run/PickupCollect.h"

#include <string>

#include "core/GameHooks.h"
#include "core/Modules.h"
#include "core/SaturatingAdd.h"
#include "core/SlotHelpers.h"
#include "engine/base/Random.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"
#include "run/CameraController.h"
#include "run/HeroController.h"
#include "run/ItemInformation.h"
#include "run/PickupPool.h"
#include "run/PowerUps.h"

namespace {

// A gate hands the camera to a point for a moment. The camera follows a stand-in left at
// that point (it stays put while the track slides on) rather than the pooled item itself,
// which the hero destroys when it takes the camera back.
class GateCameraPoint : public engine::Component {
public:
    // Invoke finds the method by this string, so it must match the one FollowGatePoint passes.
    std::span<const engine::NamedMethod> NamedMethods() const override {
        static const engine::NamedMethod methods[] = {
            engine::Named<&GateCameraPoint::SetBackObjectFollow>("SetBackObjectFollow"),
        };
        return methods;
    }
    void SetBackObjectFollow() {
        // The hero is looked up when the delayed call fires, not remembered from the moment the
        // gate was touched.
        if (HeroController* hero = MainHero()) hero->SetBackObjectFollow();
    }
};

constexpr float kGateFollowTime = 0.5f;
constexpr float kGateFollowSeconds = 2.0f;

// The item must have a pointFllow; PickUpItem checks this before the call.
void FollowGatePoint(const ItemInformation& item, HeroController& hero) {
    engine::Scene& scene = item.scene();
    engine::GameObject* camera = scene.FindWithTag("MainCamera");
    auto* follow = camera ? camera->GetComponent<CameraController>() : nullptr;
    if (hero.itemCamera) scene.Destroy(hero.itemCamera);
    engine::GameObject* point = scene.CreateObject("GateCameraPoint");
    point->SetPosition(item.pointFllow->position());
    hero.itemCamera = point;
    if (follow) {
        follow->timeFollow = kGateFollowTime;
        follow->SetObjectFollow(point);
    }
    point->AddComponent<GateCameraPoint>()->Invoke("SetBackObjectFollow", kGateFollowSeconds);
}

// The balloon the hero rides is a copy of the picked-up one's models, without colliders,
// under the hero (one at a time).
void CarryBalloon(const ItemInformation& item, HeroController& hero) {
    engine::Scene& scene = item.scene();
    if (hero.myHotAirBalloon) scene.Destroy(hero.myHotAirBalloon);
    engine::GameObject* balloon = scene.CreateObject("HotAirBalloon", &hero.gameObject());
    hero.myHotAirBalloon = balloon;
    for (auto* model : item.gameObject().GetComponentsInChildren<engine::render::MeshRenderer>()) {
        engine::GameObject* part = scene.CreateObject(model->gameObject().name(), balloon);
        // Nested models are flattened: each part hangs directly under the balloon, offset by its
        // world distance from the item. A part at y 12 on an item at y 10 gets a local y of 2.
        part->SetLocalPosition(model->gameObject().position() - item.gameObject().position());
        part->SetLocalRotation(model->gameObject().localRotation());
        auto* copy = part->AddComponent<engine::render::MeshRenderer>();
        copy->mesh = model->mesh;
        copy->color = model->color;
    }
}

void PlaceHeroAt(HeroController& hero, const engine::GameObject& item) {
    const glm::vec3 at = item.position();
    // Only the lane and the height come from the item; z is put at 0.
    hero.gameObject().SetPosition({at.x, at.y, 0});
}

// The box at the end of the bonus road: one of four rewards (15 keys, 15 hoverboards, 10 head
// starts or 7 score boosters for the bonus kinds 1 to 4), paid like a mission's; then the road ends.
void OpenBonusBox(HeroController& hero) {
    // Outside the bonus road the box pays nothing and plays no sound.
    if (!Modules::useBonus) return;
    Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
    constexpr int kBoxAmounts[] = {15, 15, 10, 7};
    // The upper bound is left out, so kind runs from 1 to 4 and kind - 1 stays inside the table: a
    // draw of 3 pays kBoxAmounts[2], which is 10.
    const int kind = engine::GameRandom().Range(1, 5);
    Hooks().payBonus(kind, kBoxAmounts[kind - 1]);
    hero.SetDownBonusRoad(BonusRoadEnd::bonusBox);
}

} // namespace

// The count rises even when there is no label to show it.
void AddRunCoin() {
    Modules::coinPlayer += 1;
    if (Modules::textCoinPlay)
        if (auto* label = Modules::textCoinPlay->GetComponent<engine::Label>()) label->text = std::to_string(Modules::coinPlayer);
}

void PickUpItem(ItemInformation& item, HeroController& hero) {
    engine::GameObject& object = item.gameObject();
    HighItemsController* pool = PickupPool();
    switch (item.typeItem) {
        case TypeItems::trampoline:
        case TypeItems::roadBonus:
            PlaceHeroAt(hero, object);
            // Reset but not hidden here, so the object stays on the track after the touch, unlike
            // the balloon below.
            item.ResetItem();
            break;
        case TypeItems::balloon:
            PlaceHeroAt(hero, object);
            // The models are copied before ResetAndHide turns the item back to rest and hides it.
            CarryBalloon(item, hero);
            item.ResetAndHide();
            break;
        case TypeItems::nextGate:
            if (item.pointFllow) FollowGatePoint(item, hero);
            return;
        // The hoverbike is barred from the tunnel's start marker until its end marker. The markers
        // are neither reset nor hidden.
        case TypeItems::startTunner: return Hooks().allowHoverbike(false);
        case TypeItems::endTunner: return Hooks().allowHoverbike(true);
        case TypeItems::coin:
            // A pulled coin is paid by its MoveToMagnet on arrival; paying it here too would count
            // it twice.
            if (item.IsPulled() || !item.ModelsShown()) return;
            if (pool) pool->PlayEffectEatCoins(object.position());
            item.ResetAndHide();
            break;
        case TypeItems::challenge:
            // CollectItem receives only the hero and the kind, so the letter and its position are
            // handed over through the hero.
            hero.valueChallenge = item.valueText;
            hero.indexChallenge = item.indexText;
            [[fallthrough]];
        default:
            if (pool) pool->PlayEffectEatItems(object.position());
            item.ResetAndHide();
            break;
    }
    CollectItem(hero, item.typeItem, object.position().x);
    // Checked after CollectItem, so that a panel opened by the letter hook is seen as well.
    if (item.typeItem == TypeItems::challenge && Modules::panelChallenge && Modules::panelChallenge->activeSelf())
        item.Invoke("AudoHideChallenge", 2.0f);
}

void CollectItem(HeroController& hero, TypeItems codeItem, float pointXItems) {
    switch (codeItem) {
        case TypeItems::coin: return AddRunCoin();
        // Hoverboards, score boosters and head starts pass their own maximum to the addition; keys
        // pass none.
        case TypeItems::key: Modules::totalKey = SaturatingAdd(Modules::totalKey, 1); return;
        case TypeItems::hoverboard: Modules::totalSkis = SaturatingAdd(Modules::totalSkis, 1, Modules::maxHoverboard); return;
        case TypeItems::scoreBooster: Modules::totalScoreBooster = SaturatingAdd(Modules::totalScoreBooster, 1, Modules::maxScorebooster); return;
        case TypeItems::headStart: Modules::totalHeadStart = SaturatingAdd(Modules::totalHeadStart, 1, Modules::maxHeadstart); return;
        case TypeItems::mysteryBox: Modules::totalMysteryBox += 1; return;
        case TypeItems::missions: return Hooks().collectMissionItem();
        case TypeItems::challenge: return Hooks().collectLetter(hero.valueChallenge, hero.indexChallenge);
        case TypeItems::boxBonus: return OpenBonusBox(hero);
        // Named here so that they do not reach the default case, which would start a power-up.
        // Trampolines, balloons and the bonus road do start through it.
        case TypeItems::nextGate:
        case TypeItems::startTunner:
        case TypeItems::endTunner: return;
        default: return StartPowerUp(hero, codeItem, pointXItems);
    }
}
