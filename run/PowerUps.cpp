// The power-ups on the hero: how each starts, which ones end each other, how long the timed
// ones last, how each ends, and the running style (the animation set) each chooses. The timed
// ones end when their timer panel closes; the jetpack, hoverbike and trampoline end when the
// hero falls from the apex.
#include "run/PowerUps.h"

#include <nlohmann/json.hpp>

#include <array>

#include "core/GameHooks.h"
#include "core/ItemKinds.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Content.h"
#include "engine/render/Particles.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Widgets.h"
#include "run/CameraController.h"
#include "run/HeroController.h"

namespace {

// The worn models, by the name they are attached under.
constexpr std::string_view kShoeLeft = "ShoeLeft", kShoeRight = "ShoeRight", kMagnet = "Magnet",
                           kRocket = "Rocket", kCable = "Cable", kSkis = "Skis";

// An index past the end of the icon list gives an empty sprite name instead of reading outside the
// list.
SpriteName Icon(std::size_t index) {
    return index < Modules::listIconItem.size() ? Modules::listIconItem[index] : SpriteName();
}

void ShowMultiplier() {
    if (engine::Label* label = Modules::textXPointPlay ? Modules::textXPointPlay->GetComponent<engine::Label>() : nullptr)
        label->text = "x" + std::to_string(Modules::xPointPlayer);
}

// The gained multiplier floats up at the score; the label catches up when it has gone.
void ShowMultiplierGain(HeroController& hero, int gain) {
    Hooks().showPointsGained(gain, {0, 0, 0}, Modules::containEffectAddPoint, 0.3f);
    // Invoke finds the method by this string. xPointPlayer has already changed by now, so for 0.3
    // seconds the label still shows the old multiplier.
    hero.Invoke("UpdateXPoint", 0.3f);
}

} // namespace

void StartPowerUp(HeroController& hero, TypeItems kind) {
    StartPowerUp(hero, kind, hero.gameObject().position().x);
}

void StartPowerUp(HeroController& hero, TypeItems kind, float pointXItems) {
    // useBuy is false on this path, so a scoreBooster started through StartPowerUp changes
    // nothing.
    hero.RunFunctionItem(kind, pointXItems, false);
}

// For the kinds with a worn model the use flag is tested before it is set: a second item of the
// same kind restarts the timer but attaches no second model. The flights set their flag first and
// then call their SetAniAdd method, which ends the rival flights.
void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    engine::GameObject* self = &gameObject();
    switch (codeItem) {
        case TypeItems::sneaker:
            if (!Modules::usePower) {
                Modules::SetModelUseItem(self, codeBody, Modules::itemShoeLeft, kShoeLeft, true);
                Modules::SetModelUseItem(self, codeBody, Modules::itemShoeRight, kShoeRight, true);
            }
            Modules::usePower = true;
            Hooks().showItemTimer(TypeItems::sneaker, Icon(1));
            return;
        case TypeItems::magnet:
            if (!Modules::useMagnet) Modules::SetModelUseItem(self, codeBody, Modules::itemMagnet, kMagnet, false);
            Modules::useMagnet = true;
            Hooks().showItemTimer(TypeItems::magnet, Icon(2));
            SetAniAddMagnet();
            return;
        case TypeItems::jetpack:
            if (!Modules::useRocket) Modules::SetModelUseItem(self, codeBody, Modules::itemRocket, kRocket, false);
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useRocket = true;
            Hooks().showItemTimer(TypeItems::jetpack, Icon(3));
            CreateEffectItemFly(1.0f);
            SetAniAddRocket();
            JumpHero();
            return;
        case TypeItems::trampoline:
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useJumper = true;
            // The flights it ends take their flight effect with them, so the trampoline's own
            // effect goes on after them.
            SetAniAddJumper();
            CreateEffectItemFly(0.75f);
            JumpHero();
            return;
        case TypeItems::xpoint:
            // A second multiplier while one is in force only restarts its timer.
            if (!Modules::useXPoint) {
                // The gain is remembered so that RemoveXPointItem can take back exactly that much.
                // From x5, numberXpoint is 5 and the total x10; a booster bought meanwhile makes
                // it x11, and the end leaves x6, with the booster kept.
                Modules::numberXpoint = Modules::xPointPlayer;
                Modules::xPointPlayer += Modules::numberXpoint;
                ShowMultiplierGain(*this, Modules::numberXpoint);
            }
            Modules::useXPoint = true;
            Hooks().showItemTimer(TypeItems::xpoint, Icon(4));
            return;
        case TypeItems::scoreBooster:
            if (!useBuy) return;  // a picked-up booster goes into the stock (the pickups' part)
            Modules::xPointPlayer += 1;
            ShowMultiplierGain(*this, 1);
            return;
        case TypeItems::hoverbike:
            if (!Modules::useCable) Modules::SetModelUseItem(self, codeBody, Modules::itemCable, kCable, false);
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useCable = true;
            Hooks().showItemTimer(TypeItems::hoverbike, Icon(5));
            CreateEffectItemFly(1.0f);
            SetAniAddCable();
            JumpHero();
            return;
        case TypeItems::balloon:
            SetLaneFollowItem(pointXItems);
            // SetAniAddBalloon clears the flight flags without the Remove methods, so the speed
            // and the wide body of a running flight have to be undone here.
            RemoveEffectItemFly();
            ResetStatus();
            Modules::distanceEnemy = 2;
            Modules::statusGame = StatusGame::flyScene;
            SetAniAddBalloon();
            if (CameraController* camera = Camera()) camera->UpdateDeltaPoint({0, 3, 0});
            return;
        case TypeItems::roadBonus:
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useBonus = true;
            // Stays forbidden until CheckEffectBonusDone allows it again on the way back from the
            // bonus road.
            Hooks().allowHoverbike(false);
            Modules::statusGame = StatusGame::bonusEffect;
            Modules::runAffterDownBonus = false;
            SetAniAddBonus();
            JumpHero();  // the rise
            return;
        default: return;
    }
}

// ---- flight effect ----

void HeroController::CreateEffectItemFly(float speedMore) {
    // speedMore scales the flight's speed: with speedAddUseRocket at 2, the trampoline's 0.75
    // gives 1.5 and the other flights' 1.0 gives 2. RemoveEffectItemFly goes back to 1.
    Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
    // The speed lines streak across the whole picture: not with reduced motion.
    slots::PlayParticles(Modules::parSpeedFly, Modules::reducedMotion != 1);
    // A wider body in flight, so that sky coins beside the lane are still met.
    if (myCollider) {
        // The width comes from originScaleX, not from the current scale, so a flight started
        // during another one stays at double width instead of growing to four times.
        const glm::vec3 scale = myCollider->localScale();
        myCollider->SetLocalScale({originScaleX * 2, scale.y, scale.z});
    }
}

void HeroController::RemoveEffectItemFly() {
    Modules::speedAddMoreUse = 1.0f;
    slots::PlayParticles(Modules::parSpeedFly, false);
    if (myCollider) {
        const glm::vec3 scale = myCollider->localScale();
        myCollider->SetLocalScale({originScaleX, scale.y, scale.z});
    }
}

// ---- running styles ----

void HeroController::PlayStyleIfChanged(TypeAniRun before) {
    // The caller saves the style before changing it. An unchanged style is not played again, so a
    // running clip is not restarted.
    if (typeAniRun != before) PlayRunStyle();
}

void HeroController::HideWornBoard() {
    // skisHide changes only when the call hands back a board; otherwise the one remembered from an
    // earlier flight is kept.
    if (engine::GameObject* board = Modules::HideModelUseItem(&gameObject(), kSkis)) skisHide = board;
}

// Four styles have a magnet twin. Any other, such as runJumper, stays as it is; useMagnet is
// already set, so SetAniAfterFall picks the magnet style when the flight ends.
void HeroController::SetAniAddMagnet() {
    const TypeAniRun before = typeAniRun;
    switch (typeAniRun) {
        case TypeAniRun::runNormal: typeAniRun = TypeAniRun::runMagnet; break;
        case TypeAniRun::runSkis: typeAniRun = TypeAniRun::runSkisMagnet; break;
        case TypeAniRun::runRocket: typeAniRun = TypeAniRun::runRocketMagnet; break;
        case TypeAniRun::runCable: typeAniRun = TypeAniRun::runCableMagnet; break;
        default: break;
    }
    PlayStyleIfChanged(before);
    ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
    const TypeAniRun before = typeAniRun;
    switch (typeAniRun) {
        case TypeAniRun::runMagnet: typeAniRun = TypeAniRun::runNormal; break;
        case TypeAniRun::runSkisMagnet: typeAniRun = TypeAniRun::runSkis; break;
        case TypeAniRun::runRocketMagnet: typeAniRun = TypeAniRun::runRocket; break;
        case TypeAniRun::runCableMagnet: typeAniRun = TypeAniRun::runCable; break;
        default: break;
    }
    PlayStyleIfChanged(before);
    ResetDown(false, false);
}

void HeroController::SetAniAddRocket() {
    RemoveProgress(TypeItems::hoverbike);
    HideWornBoard();
    // Taken off by hand and not through RemoveCableItem, which calls RemoveEffectItemFly and would
    // undo the speed and wide body that RunFunctionItem has just set for the jetpack.
    if (Modules::useCable) {
        Modules::useCable = false;
        Modules::RemoveModelUseItem(&gameObject(), kCable);
    }
    Modules::useJumper = false;
    const TypeAniRun before = typeAniRun;
    // Chosen from the flag, not from the old style, so any style leads to the right twin:
    // runCableMagnet becomes runRocketMagnet as long as useMagnet is set.
    typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    PlayStyleIfChanged(before);
}

void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    HideWornBoard();
    // As in SetAniAddRocket, RemoveRocketItem would take away the flight effect just created for
    // the hoverbike.
    if (Modules::useRocket) {
        Modules::useRocket = false;
        Modules::RemoveModelUseItem(&gameObject(), kRocket);
    }
    Modules::useJumper = false;
    const TypeAniRun before = typeAniRun;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    PlayStyleIfChanged(before);
}

void HeroController::SetAniAddJumper() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    HideWornBoard();
    // False keeps the end-of-flight clip from playing, since the trampoline's own style and clip
    // follow at once.
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    typeAniRun = TypeAniRun::runJumper;
    // Called directly and not through PlayStyleIfChanged, so a second trampoline met while the
    // style is already runJumper plays the jump again.
    CallAniNew(TypeAniRun::runJumper, false, 1.0f, 0, -1);
    ResetDown(false, false);
}

void HeroController::SetAniAddBalloon() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    HideWornBoard();
    if (Modules::useCable) Modules::RemoveModelUseItem(&gameObject(), kCable);
    if (Modules::useRocket) Modules::RemoveModelUseItem(&gameObject(), kRocket);
    Modules::useCable = Modules::useRocket = Modules::useJumper = false;
    // Sets the style the hero will run in after landing; balloonUp then plays over it. Magnet,
    // sneakers and multiplier are left in force.
    SetAniAfterFall();
    PlayKind(TypeAniRun::balloonUp);
}

// Ends every timed kind, first its timer and then its effect. The removers get false because the
// style is set once at the end, whatever was worn before. Points from bought boosters stay, as
// RemoveXPointItem takes back only the timed gain.
void HeroController::SetAniAddBonus() {
    for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                           TypeItems::jetpack, TypeItems::hoverbike})
        RemoveProgress(kind);
    RemoveSkisItem(false);
    RemovePowerItem();
    RemoveMagnetItem(false);
    RemoveXPointItem();
    RemoveCableItem(false);
    // Neither flight reaches a bonus road in normal play; should one, the road ends it.
    if (Modules::useRocket) RemoveRocketItem(false);
    if (Modules::useJumper) RemoveJumperItem(false);
    typeAniRun = TypeAniRun::runNormal;
    PlayKind(TypeAniRun::runBonus);
}

void HeroController::SetAniRemoveJumperRocketCable() {
    // Must come before SetAniAfterFall: the ending clip is chosen from the flight style still in
    // typeAniRun, which the next call overwrites.
    PlayKind(EndOfFlightKind(typeAniRun));
    SetAniAfterFall();
}

void HeroController::SetAniAfterFall() {
    // Only the style: the fall clip plays on, and the landing starts the style's run.
    if (Modules::useSkis) typeAniRun = Modules::useMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    else typeAniRun = Modules::useMagnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
}

// ---- ends ----

void HeroController::RemovePowerItem() {
    Modules::usePower = false;
    Modules::RemoveModelUseItem(&gameObject(), kShoeLeft);
    Modules::RemoveModelUseItem(&gameObject(), kShoeRight);
}

// setAni is false where the caller chooses the style itself, as SetAniAddBonus does.
void HeroController::RemoveMagnetItem(bool setAni) {
    Modules::useMagnet = false;
    Modules::RemoveModelUseItem(&gameObject(), kMagnet);
    if (setAni) SetAniRemoveMagnet();
}

// The flag guards the subtraction, so a second call takes nothing more off the multiplier.
void HeroController::RemoveXPointItem() {
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        ShowMultiplier();
    }
    Modules::useXPoint = false;
}

void HeroController::RemoveRocketItem(bool setAni) {
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(&gameObject(), kRocket);
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    Modules::useCable = false;
    Modules::RemoveModelUseItem(&gameObject(), kCable);
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

// Unlike the jetpack and hoverbike, the trampoline has no worn model to take off.
void HeroController::RemoveJumperItem(bool setAni) {
    Modules::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveProgress(TypeItems kind) {
    Hooks().removeItemTimers(kind);
}

void HeroController::ResetItemUse() {
    for (std::string_view model : {kSkis, kShoeLeft, kShoeRight, kMagnet, kRocket, std::string_view("Parasol"), kCable})
        Modules::RemoveModelUseItem(&gameObject(), model);
    // skisHide can point at the board model just removed, so neither pointer may outlive the loop.
    skisNow = skisHide = nullptr;
    // Taken off once: the flags themselves go with the revival's reset.
    RemoveXPointItem();
    RemoveEffectItemFly();
}

// ShowMultiplierGain reaches this through Invoke by its name, so a rename must change that string
// as well.
void HeroController::UpdateXPoint() { ShowMultiplier(); }

namespace {

// The base range of every timed kind, in the order of kItemKinds; the message when one is bad.
using BaseDurations = std::array<FloatPair, std::size(kItemKinds)>;
std::string ReadBaseDurations(BaseDurations& out) {
    static const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json& powerUps = engine::content::Tuning("powerups");
    // The contains test is needed because operator[] on a const json must not be given a missing
    // key. Without the section the empty object stands in, and the keys are then reported as
    // missing.
    engine::Params p(powerUps.contains("durations") ? powerUps["durations"] : none, "tuning.json: powerups.durations");
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::string_view key = kItemKinds[i].durationKey;
        // A kind without a key has no duration; its slot stays at 0, 0, which keeps the indexes in
        // step with kItemKinds.
        if (key.empty()) continue;
        p.Read(key, out[i]);
        // Equal ends and zero are allowed: (5, 5) and (0, 0) pass, (8, 5) and (-1, 4) fail.
        // Testing ok() first keeps an earlier message from being replaced.
        if (p.ok() && !(out[i].x >= 0 && out[i].x <= out[i].y))
            p.Fail(key, "is not a range of seconds (shortest, longest)");
    }
    // Comes after the loop, since until then the known keys would count as unread too.
    p.FailOnUnread();
    return p.error();
}

} // namespace

FloatPair GetTimeItemUse(TypeItems codeItem) {
    // Has to stay a reference: the index below is the distance of this entry from the start of
    // kItemKinds, which a copy would not give.
    const ItemKindFields& kind = TimedItemFields(codeItem);
    BaseDurations base{};
    // The message is dropped here; CheckPowerUpDurations is what reports it.
    ReadBaseDurations(base);
    const FloatPair range = base[static_cast<std::size_t>(&kind - kItemKinds)];
    // Both ends move by the same amount: with 2 seconds per level, level 3 turns (10, 12) into
    // (16, 18).
    const float more = Modules::timeAddPerLevel * static_cast<float>(*kind.level);
    return {range.x + more, range.y + more};
}

std::string CheckPowerUpDurations() {
    BaseDurations base{};
    return ReadBaseDurations(base);
}
