/*
 * Finds coins near a worn model and flies them to their target. The scan in
 * MagnetController::FixedUpdate picks shown coins that nothing pulls yet and adds a MoveToMagnet
 * to each; that component then moves the coin step by step and pays it on arrival. The two sides
 * hold raw pointers to each other, pulls_ and source_, and the side that ends first clears its
 * entry in the other. Arrival, loss of the target and the end of the run all finish through
 * EndPull.
 */
#include "run/MagnetController.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/LayerNames.h"
#include "core/Modules.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "run/ItemInformation.h"
#include "run/PickupCollect.h"
#include "run/PickupPool.h"

namespace {

constexpr float kScanSeconds = 0.1f;
constexpr float kLaneTolerance = 0.5f;
// In the order of TypeMagnet, because Configure casts the index found here to the enum: "sneaker"
// at index 1 becomes TypeMagnet::sneaker.
constexpr std::array<std::string_view, 3> kMagnetNames = {"magnet", "sneaker", "hoverboard"};

engine::Collider* ColliderOf(engine::GameObject& object) { return object.GetComponent<engine::Collider>(); }

} // namespace

void MagnetController::Configure(engine::Params& params) {
    params.ReadOptional("radiusMagnet", radiusMagnet);
    params.ReadOptional("speedMove", speedMove);
    params.ReadOptional("radiusEnd", radiusEnd);
    std::string kind;
    params.ReadOptional("typeMagnet", kind);
    if (!kind.empty()) {
        const auto* found = std::find(kMagnetNames.begin(), kMagnetNames.end(), kind);
        if (found == kMagnetNames.end()) params.Fail("typeMagnet", "is not magnet, sneaker or hoverboard");
        else typeMagnet = static_cast<TypeMagnet>(found - kMagnetNames.begin());
    }
    // Written as a negated comparison so that NaN fails as well as zero and negative values.
    if (!(radiusMagnet > 0)) params.Fail("radiusMagnet", "is not above 0");
    if (!(speedMove > 0)) params.Fail("speedMove", "is not above 0");
    if (radiusEnd < 0) params.Fail("radiusEnd", "is negative");
}

// The real magnet always works; the sneakers' only while it is off; the hoverboard's only
// while both are off.
bool MagnetController::Works() const {
    switch (typeMagnet) {
        case TypeMagnet::magnet: return true;
        case TypeMagnet::sneaker: return !Modules::useMagnet;
        case TypeMagnet::hoverboard: return !Modules::useMagnet && !Modules::usePower;
    }
    return false;
}

void MagnetController::FixedUpdate() {
    const auto now = static_cast<float>(engine::Time().fixedTime);
    // The small allowance absorbs float rounding: with steps of 0.02 s, five steps may add up to
    // slightly under 0.1 and would otherwise wait for a sixth.
    if (now - oldTime < kScanSeconds - 1e-4f) return;
    oldTime = now;
    if (!Works() || Modules::statusGame == StatusGame::over) return;
    engine::PhysicsBridge* physics = scene().physics();
    if (!physics) return;
    engine::GameObject* hero = Modules::mainCharacter;
    const glm::vec3 centre = gameObject().position();
    const std::uint32_t items = engine::LayerMask({layer_names::kItem});
    // A zero mask widens the search to all layers; the ItemInformation check below then does the
    // filtering.
    for (engine::GameObject* object : physics->OverlapSphere(centre, radiusMagnet, items ? items : ~0u)) {
        auto* item = object->GetComponent<ItemInformation>();
        // Skipping a coin that is already pulled keeps it to one MoveToMagnet, so it is paid once.
        if (!item || item->typeItem != TypeItems::coin || item->IsPulled() || !item->ModelsShown()) continue;
        if (typeMagnet == TypeMagnet::magnet) {
            Pull(*object, gameObject());
            continue;
        }
        if (!hero) continue;
        const glm::vec3 coin = object->position(), at = hero->position();
        // The coin must be below and behind the hero and within half a unit sideways: at x 5 that
        // means 4.5 to 5.5. It flies to the hero, not to this model.
        if (std::abs(coin.x - at.x) <= kLaneTolerance && coin.y < at.y && coin.z < at.z) Pull(*object, *hero);
    }
}

void MagnetController::Pull(engine::GameObject& coin, engine::GameObject& target) {
    pulls_.push_back(coin.AddComponentConfigured<MoveToMagnet>([&](MoveToMagnet& pull) {
        pull.myMagnet = &target;
        pull.speedMove = speedMove;
        pull.radiusEnd = radiusEnd;
        pull.source_ = this;
    }));
}

// A destroyed model is freed at the end of the frame; its pulls must not look at it again.
void MagnetController::OnDisable() {
    // Pulls aimed at this model lose their target and end at their next step; those aimed at the
    // hero fly on. Both drop source_, or EndPull would later erase from a controller that is gone.
    for (MoveToMagnet* pull : pulls_) {
        if (pull->myMagnet == &gameObject()) pull->myMagnet = nullptr;
        pull->source_ = nullptr;
    }
    pulls_.clear();
}

// The parent is kept so that EndPull can put the coin back, and the collider goes off so that the
// hero's touch cannot collect it on the way.
void MoveToMagnet::Awake() {
    engine::GameObject& coin = gameObject();
    oldParent = coin.parent();
    coin.SetParent(nullptr, true);
    if (engine::Collider* collider = ColliderOf(coin)) collider->SetEnabled(false);
}

void MoveToMagnet::FixedUpdate() {
    // A step may still come after EndPull has asked for removal; it must not pay the coin again.
    if (finished_) return;
    // The magnet's model goes when its power-up ends: the pull then ends with it.
    if (!myMagnet || !myMagnet->activeInHierarchy() || Modules::statusGame == StatusGame::over)
        return EndPull();
    engine::GameObject& coin = gameObject();
    const glm::vec3 toTarget = myMagnet->position() - coin.position();
    const float distance = glm::length(toTarget);
    // Configure rejects a negative radiusEnd, so distance is above 0 in the division below. With
    // the defaults and a resting target, a coin 0.25 away moves to 0.15, then to 0.05, and arrives
    // on the third step.
    if (distance > radiusEnd) {
        const glm::vec3 direction = toTarget / distance;
        // Looking almost straight up or down leaves no usable up axis, so the coin then keeps its
        // rotation.
        if (std::abs(direction.y) < 0.999f) coin.SetRotation(glm::quatLookAtLH(direction, glm::vec3(0, 1, 0)));
        // Never past the target: a step longer than the distance left would circle it for ever.
        coin.SetPosition(coin.position() + direction * std::min(speedMove, distance));
        return;
    }
    if (HighItemsController* pool = PickupPool()) pool->PlayEffectEatCoins(coin.position());
    AddRunCoin();
    EndPull();
}

void MoveToMagnet::EndPull() {
    finished_ = true;
    if (source_) std::erase(source_->pulls_, this);
    source_ = nullptr;
    engine::GameObject& coin = gameObject();
    coin.SetParent(oldParent, true);
    gameObject().DestroyComponent(this);
    // From the removal on, only the local reference is used and no member of this component.
    if (engine::Collider* collider = ColliderOf(coin)) collider->SetEnabled(true);
    if (auto* item = coin.GetComponent<ItemInformation>()) item->ResetAndHide();
    else coin.SetActive(false);
}
