/*
 * Runs the life of a pickup on the track, from its content settings to the hero's touch. Awake
 * resolves the configured paths, then CallStart decides whether the item appears, gives way to an
 * alternative or hides. Once startNow is set, FixedUpdate spins the model, hides the item behind
 * the hero and reveals coins and height items as they come near. A touch by the hero during play
 * passes the item to PickUpItem. ResetItem clears startNow, so CallStart has to run again before
 * the item spins or is revealed.
 */
#include "run/ItemInformation.h"

#include <array>
#include <glm/gtc/quaternion.hpp>

#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"
#include "run/HeroController.h"
#include "run/MagnetController.h"
#include "run/PickupCollect.h"
#include "run/PickupPool.h"

namespace {

// Content names the kinds; their numbers are the position here.
constexpr std::array<std::string_view, 20> kKindNames = {
    "coin",      "key",        "sneaker",   "magnet",  "jetpack",  "trampoline", "xpoint",
    "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike", "balloon", "missions",
    "challenge", "nextGate",   "roadBonus", "boxBonus", "startTunner", "endTunner"};

// An empty path is a valid way to leave a field out and gives null silently; a path that finds
// nothing is logged.
engine::GameObject* Resolve(engine::GameObject& self, const std::string& path, std::string_view field) {
    if (path.empty()) return nullptr;
    engine::GameObject* found = FindByPath(self, path);
    if (!found) engine::log::Warn("item '{}': {} '{}' names no object", self.name(), field, path);
    return found;
}

// The item object itself stays active, so its FixedUpdate keeps running and can show the children
// later.
void ShowChildren(engine::GameObject& object, bool shown) {
    for (engine::GameObject* child : object.children()) child->SetActive(shown);
}

// Leaves out useJumper, so a trampoline jump does not hide or hold back ordinary items.
bool PoweredFlight() { return Modules::useRocket || Modules::useCable; }

} // namespace

// On an unknown name kind is left unchanged.
bool ItemKindFromName(std::string_view name, TypeItems& kind) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) {
            kind = static_cast<TypeItems>(i);
            return true;
        }
    return false;
}

void ItemInformation::Configure(engine::Params& params) {
    std::string kind;
    params.Read("typeItem", kind);
    // Asking params.ok() first avoids a second complaint when typeItem could not be read at all.
    if (params.ok() && !ItemKindFromName(kind, typeItem)) params.Fail("typeItem", "names no item kind");
    params.ReadOptional("percentShow", percentShow);
    params.ReadOptional("objectOther", otherPath_);
    params.ReadOptional("pointFllow", followPath_);
    params.ReadOptional("meshShow", meshPath_);
    params.ReadOptional("speedRotate", speedRotate);
    params.ReadOptional("heightItem", heightItem);
    if (percentShow < 0 || percentShow > 100) params.Fail("percentShow", "is not between 0 and 100");
}

// Fields already set are kept; the paths fill just the empty ones.
void ItemInformation::Awake() {
    if (!objectOther) objectOther = Resolve(gameObject(), otherPath_, "objectOther");
    if (!pointFllow) pointFllow = Resolve(gameObject(), followPath_, "pointFllow");
    if (!meshShow) meshShow = Resolve(gameObject(), meshPath_, "meshShow");
}

// Outside play an item shows if it lies beyond the take-off range, and in the bonus effect also
// whenever useBonus is set. States not listed show nothing.
bool ItemInformation::ShowsInState() const {
    const bool beyondTakeOff = gameObject().position().z > Modules::rangeTakeOff;
    switch (Modules::statusGame) {
        case StatusGame::play: return true;
        case StatusGame::flyScene:
        case StatusGame::menu:
        case StatusGame::start: return beyondTakeOff;
        case StatusGame::bonusEffect: return Modules::useBonus || beyondTakeOff;
        default: return false;
    }
}

void ItemInformation::CallStart() {
    engine::GameObject& self = gameObject();
    const auto hide = [&] { self.SetActive(false); };
    if (Modules::gameGuide == "YES" || !ShowsInState()) return hide();
    if (PoweredFlight() && !heightItem) return hide();
    if (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) return hide();
    if (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty()) return hide();
    // A percentShow of 30 keeps the item for draws 0 to 29 and hides it from 30 up. The
    // alternative starts only on a lost draw, not when a check above hid the item.
    if (engine::GameRandom().Range(0, 100) >= percentShow) {
        StartAlternative(objectOther);
        return hide();
    }
    // These start with hidden children, and UpdateShowItems shows them once they are near enough.
    if (typeItem == TypeItems::coin || heightItem) {
        ShowChildren(self, false);
        checkShowItems = true;
    }
    if ((typeItem == TypeItems::challenge || typeItem == TypeItems::missions) && !CreateTokenModel()) return hide();
    startNow = true;
}

bool ItemInformation::CreateTokenModel() {
    TemplateSlot model = nullptr;
    if (typeItem == TypeItems::challenge) {
        // The number of texts collected is also the index of the next one: with two collected,
        // entry 2, the third, is used. When all are collected there is no token to show.
        const std::size_t collected = Modules::listTextColect.size();
        if (collected >= Modules::listTextRequire.size()) return false;
        valueText = Modules::listTextRequire[collected];
        indexText = static_cast<int>(collected);
        for (const ListChallengeClass& entry : Modules::listChallenge)
            if (entry.value == valueText) {
                model = entry.model;
                break;
            }
    } else {
        const int index = Modules::indexItemMissions;
        if (index >= 0 && static_cast<std::size_t>(index) < Modules::listMissions.size())
            model = Modules::listMissions[static_cast<std::size_t>(index)].model;
    }
    // Checked before the old mesh is destroyed, so a missing model leaves the item's mesh in
    // place.
    if (!model) return false;
    if (meshShow) scene().Destroy(meshShow);
    meshShow = scene().Instantiate(*model, &gameObject());
    meshShow->SetLocalPosition({0, 0, 0});
    return true;
}

void ItemInformation::ResetItem() {
    startNow = false;
    if (meshShow) meshShow->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void ItemInformation::ResetAndHide() {
    ResetItem();
    gameObject().SetActive(false);
}

bool ItemInformation::IsPulled() const { return gameObject().GetComponent<MoveToMagnet>() != nullptr; }

// ShowChildren switches the children together, so the first one speaks for them; an item without
// children counts as not shown.
bool ItemInformation::ModelsShown() const {
    const auto& children = gameObject().children();
    return !children.empty() && children.front()->activeSelf();
}

void ItemInformation::FixedUpdate() {
    if (startNow && meshShow && meshShow->activeInHierarchy()) {
        const float degrees = speedRotate * engine::Time().deltaTime;
        meshShow->SetLocalRotation(meshShow->localRotation() *
                                   glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    }
    // The track runs toward negative z past the hero: with a range of 20, an item at z = -20 or
    // less is hidden.
    if (Modules::statusGame == StatusGame::play && gameObject().position().z <= -Modules::rangeHireBack)
        return gameObject().SetActive(false);
    if (typeItem == TypeItems::coin || heightItem) UpdateShowItems();
}

void ItemInformation::UpdateShowItems() {
    if (!startNow || !checkShowItems) return;
    const bool anyFlight = Modules::useJumper || Modules::useRocket || Modules::useCable;
    // Ordinary items wait while a rocket or cable flight passes above them, and height items wait
    // until some flight is on.
    if (!heightItem && PoweredFlight()) return;
    if (heightItem && !anyFlight) return;
    const float z = gameObject().position().z;
    if (z > Modules::rangeShowCoin) return;
    const float heroZ = Modules::mainCharacter ? Modules::mainCharacter->position().z : 0.0f;
    if (z <= heroZ || IsPulled()) return;  // the component search last: most items wait far ahead
    if (Modules::reducedEffect < 2 && Modules::statusGame == StatusGame::play)
        if (HighItemsController* pool = PickupPool()) pool->PlayEffectCoin(gameObject());
    ShowChildren(gameObject(), true);
    // Makes the reveal and its effect happen once per CallStart.
    checkShowItems = false;
}

void ItemInformation::OnTriggerEnter(engine::GameObject& other) {
    // An item taken (or hidden) earlier in the same step may still be reported touched.
    if (Modules::statusGame != StatusGame::play || !gameObject().activeInHierarchy()) return;
    HeroController* hero = MainHero();
    // Searching the parents lets a collider on a child of the hero count as the hero.
    if (!hero || other.GetComponentInParent<HeroController>() != hero) return;
    PickUpItem(*this, *hero);
}

std::span<const engine::NamedMethod> ItemInformation::NamedMethods() const {
    // Static because the returned span points into this array and must stay valid after the call.
    static const engine::NamedMethod methods[] = {
        engine::Named<&ItemInformation::AudoHideChallenge>("AudoHideChallenge"),
    };
    return methods;
}

void ItemInformation::AudoHideChallenge() {
    if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
}
