/*
 * Lays coins and items in the sky during flights and plays the pickup effects, reusing pooled
 * objects. FixedUpdate launches a coin whenever the last one has scrolled far enough, and
 * PlaceNextCoin counts the line, adds items beside it and changes lane. Launch hands an object to
 * the newest segment, which carries it along; HideAll takes it back under the pool. There is no
 * separate list of free coins or items: a hidden one is free, so whatever hides one also returns
 * it for use.
 */
#include "run/PickupPool.h"

#include <cmath>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Random.h"
#include "engine/render/Particles.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "run/ItemInformation.h"
#include "run/MagnetController.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace {

constexpr float kLaneWidth = 5.0f;

// Asks the whole hierarchy, so an object under a hidden segment counts as free although its own
// flag is still on.
bool Hidden(const engine::GameObject* object) { return !object->activeInHierarchy(); }

bool AnyFlight() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

// With the default rounding mode halves go to the even neighbour: 7.5 gives 8, and 2.5 gives 2.
int NearestEven(float value) { return static_cast<int>(std::nearbyint(value)); }

engine::render::ParticleSystem* ParticlesOf(const engine::GameObject* object) {
    return object ? object->GetComponent<engine::render::ParticleSystem>() : nullptr;
}

// An effect without particles is never busy and can be taken again at once.
bool Busy(const engine::GameObject* effect) {
    const auto* particles = ParticlesOf(effect);
    return effect->activeInHierarchy() && particles && particles->IsAlive();
}

// The segment placed last, which carries new sky objects along with the track.
engine::GameObject* NewestSegment() {
    // A missing scene, camera, track or segment gives nullptr, and Launch then leaves the object
    // hidden.
    engine::Scene* scene = slots::GameScene();
    engine::GameObject* camera = scene ? scene->FindWithTag("MainCamera") : nullptr;
    const auto* track = camera ? camera->GetComponent<TerrainController>() : nullptr;
    if (!track || track->listShowTerrain.empty()) return nullptr;
    return &track->listShowTerrain.back()->gameObject();
}

} // namespace

// ---- PlayParticle ----

void PlayParticle::Configure(engine::Params& params) { engine::ReadClip(params, "audioPlay", audioPlay); }

bool PlayParticle::IsPlay() const {
    const auto& children = gameObject().children();
    // The first child stands for the whole effect, although Play starts the particles of all
    // children.
    return !children.empty() && Busy(children.front());
}

void PlayParticle::Play(bool isCoins) {
    Modules::PlayAudioClipFree(audioPlay, isCoins);
    for (engine::GameObject* child : gameObject().children())
        if (auto* particles = ParticlesOf(child)) particles->Play();
}

// ---- HighItemsController ----

void HighItemsController::Configure(engine::Params& params) {
    params.ReadOptional("heighItems", heighItems);
    params.ReadOptional("farMaxItems", farMaxItems);
    params.ReadOptional("rangeChange", rangeChange);
    params.ReadOptional("percentItems", percentItems);
    params.ReadOptional("distance", distance);
    if (!(rangeChange.x >= 1 && rangeChange.y > rangeChange.x)) params.Fail("rangeChange", "is not a range of coins");
    if (percentItems < 0 || percentItems > 100) params.Fail("percentItems", "is not between 0 and 100");
    if (!(distance > 0)) params.Fail("distance", "is not above 0");
}

void HighItemsController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    if (!AnyFlight()) {
        // The flag makes HideAll run once when a flight ends instead of at each step without one.
        if (!lockAllItem) {
            HideAll();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    if (listCoins.empty()) return;
    engine::GameObject* last = listCoins[static_cast<std::size_t>(oldIndexCoins)];
    if (Hidden(last)) {
        // The first coin of a flight.
        Launch(*last, static_cast<float>(indexLane) * kLaneWidth);
        return StartNewLine();
    }
    // With the defaults a coin starts at z 50, and the next one follows once it has scrolled below
    // 45.
    if (last->position().z >= farMaxItems - distance) return;
    PlaceNextCoin();
}

void HighItemsController::PlaceNextCoin() {
    std::size_t index = 0;
    while (index < listCoins.size() && !Hidden(listCoins[index])) ++index;
    if (index == listCoins.size()) return;  // every coin in use
    float x = static_cast<float>(indexLane) * kLaneWidth;
    // Half of kLaneWidth, on the side of whichever lane is not the middle: going from 0 to -1
    // gives x -2.5, and going back from 1 to 0 gives 2.5. Setting oldLane limits this to one coin.
    if (oldLane != indexLane) {
        // One coin half-way between the lanes marks the switch.
        x = 2.5f * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
        oldLane = indexLane;
    }
    Launch(*listCoins[index], x);
    oldIndexCoins = static_cast<int>(index);
    runCoinLane += 1;
    // Half the shortest line: 15 * 0.5 is 7.5, which rounds to the 8th coin. The test is for
    // equality, so it passes once in a line.
    if (runCoinLane == NearestEven(rangeChange.x * 0.5f)) PlaceSkyItems();
    if (runCoinLane >= totalCoinLane) {
        oldLane = indexLane;
        // An outer lane leads back to the middle and the middle to a random side, so a line never
        // jumps from -1 to 1. oldLane keeps the lane just left, which makes the next coin the
        // half-way one.
        indexLane = indexLane == 0 ? (engine::GameRandom().Range(0, 2) == 0 ? -1 : 1) : 0;
        StartNewLine();
    }
}

void HighItemsController::PlaceSkyItems() {
    const bool trampoline = Modules::useJumper;
    // The draw runs from 0 to 99, so a percentItems of 5 lets 0 to 4 through. A trampoline jump
    // goes on whatever is drawn.
    if (engine::GameRandom().Range(0, 100) >= percentItems && !trampoline) return;
    std::vector<engine::GameObject*> candidates;
    for (engine::GameObject* item : listItems) {
        if (!Hidden(item)) continue;
        const auto* info = item->GetComponent<ItemInformation>();
        const bool flight = info && (info->typeItem == TypeItems::jetpack || info->typeItem == TypeItems::hoverbike);
        // Items that start another flight are offered during a trampoline jump only.
        if (flight && !trampoline) continue;
        candidates.push_back(item);
    }
    const bool two = trampoline || engine::GameRandom().Range(0, 2) == 0;
    std::vector<int> lanes;
    if (two) {
        // With two lanes to fill and a single free item, nothing is placed rather than one.
        if (candidates.size() < 2) return;
        // Both lanes beside the coins: a line in lane 1 puts items in -1 and 0.
        for (int lane = -1; lane <= 1; ++lane)
            if (lane != indexLane) lanes.push_back(lane);
    } else {
        if (candidates.empty()) return;
        // One item in a lane next to the coins: either side of a middle line, or the middle beside
        // an outer one.
        lanes.push_back(indexLane == 0 ? (engine::GameRandom().Range(0, 2) == 0 ? -1 : 1) : 0);
    }
    for (int lane : lanes) {
        const auto pick = static_cast<std::size_t>(engine::GameRandom().Range(0, static_cast<int>(candidates.size())));
        Launch(*candidates[pick], static_cast<float>(lane) * kLaneWidth);
        // Removed so that the second lane cannot draw the same object and move it away from the
        // first.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void HighItemsController::StartNewLine() {
    // The upper bound is left out, so 15 and 30 give 15 to 29. The count starts at 1 because a
    // flight's first coin is already out: a length of 15 is reached after 14 more.
    totalCoinLane = engine::GameRandom().Range(NearestEven(rangeChange.x), NearestEven(rangeChange.y));
    runCoinLane = 1;
}

bool HighItemsController::Launch(engine::GameObject& object, float x) {
    engine::GameObject* segment = newestSegment ? newestSegment() : NewestSegment();
    if (!segment) {
        object.SetActive(false);
        return false;
    }
    // Taken out of its former segment first, since a hidden parent would keep it hidden. It is
    // then placed before CallStart, because the item decides by its position whether to show.
    object.SetParent(&gameObject(), false);
    object.SetActive(true);
    object.SetPosition({x, heighItems, farMaxItems});
    if (auto* item = object.GetComponent<ItemInformation>()) item->CallStart();
    // Keeps the world position, so the object stays at farMaxItems wherever the segment stands.
    object.SetParent(segment, true);
    return true;
}

void HighItemsController::HideAll() {
    for (auto* list : {&listCoins, &listItems})
        for (engine::GameObject* object : *list) {
            // Must come before the move to the pool, because EndPull puts the coin back under the
            // parent it had before the pull.
            if (auto* pull = object->GetComponent<MoveToMagnet>()) pull->EndPull();
            if (auto* item = object->GetComponent<ItemInformation>()) item->ResetItem();
            object->SetActive(false);
            object->SetParent(&gameObject(), false);
        }
}

void HighItemsController::ResetAllItems() {
    HideAll();
    lockAllItem = true;
    // Every coin is hidden now, so the next flight finds coin 0 hidden and begins a fresh line in
    // the middle lane.
    oldIndexCoins = 0;
    runCoinLane = 0;
    indexLane = oldLane = 0;
    for (auto* list : {&listParCoins, &listParEatCoins, &listParEatItems})
        for (engine::GameObject* effect : *list) {
            effect->SetParent(&gameObject(), false);
            // Effects rest active with their particles stopped, because PlayEat starts them
            // without activating them.
            effect->SetActive(true);
            if (auto* particles = ParticlesOf(effect)) particles->Stop();
            for (engine::GameObject* child : effect->children())
                if (auto* particles = ParticlesOf(child)) particles->Stop();
        }
}

void HighItemsController::PlayEffectCoin(engine::GameObject& parent) {
    for (engine::GameObject* effect : listParCoins) {
        if (Busy(effect)) continue;
        // Hung on the parent at its origin so that the sparkle moves with it; this also takes the
        // effect off the object it served before.
        effect->SetParent(&parent, false);
        effect->SetLocalPosition({0, 0, 0});
        effect->SetActive(true);
        if (auto* particles = ParticlesOf(effect)) particles->Play();
        return;
    }
}

void HighItemsController::PlayEffectEatCoins(glm::vec3 point) { PlayEat(listParEatCoins, point, true); }
void HighItemsController::PlayEffectEatItems(glm::vec3 point) { PlayEat(listParEatItems, point, false); }

// Uses the first idle effect that has a PlayParticle. When all are busy the pickup gets neither
// particles nor sound, since the sound is played by the effect.
void HighItemsController::PlayEat(const std::vector<engine::GameObject*>& effects, glm::vec3 point, bool isCoins) {
    for (engine::GameObject* effect : effects) {
        auto* player = effect->GetComponent<PlayParticle>();
        if (!player || player->IsPlay()) continue;
        effect->SetPosition(point);
        player->Play(isCoins);
        return;
    }
}

HighItemsController* PickupPool() {
    return Modules::poolOthers ? Modules::poolOthers->GetComponent<HighItemsController>() : nullptr;
}
