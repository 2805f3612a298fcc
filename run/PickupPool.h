#pragma once
// The second pool (poolOthers): the coins and items laid in the sky during flights, and the
// pooled pickup effects (a coin appearing, a coin or an item eaten).
//
// During a trampoline jump, a jetpack or a hoverbike flight the generator lays a line of
// coins at sky height, one coin every `distance` units, placed at farMaxItems ahead and
// parented to the newest segment so they scroll with the track. A line runs 15 to 29 coins
// in one lane, then moves to a neighbouring lane with one coin half-way between the lanes;
// at the 8th coin of a line sky items may appear in the other lanes. When every pooled coin
// is in use no new one is placed until one is hidden again. Without a flight everything
// hides and the generator idles.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <vector>

#include "core/ModulesTypes.h"
#include "engine/scene/Component.h"

// A pooled effect that plays a sound with its particles (a coin or an item eaten).
class PlayParticle : public engine::Component {
public:
    ClipSlot audioPlay = nullptr;

    void Configure(engine::Params& params) override;
    // Its particles are still playing (it is busy).
    bool IsPlay() const;
    // Plays the sound (a coin sound follows the coin pitch chain) and every child's particles.
    void Play(bool isCoins);
};

class HighItemsController : public engine::Component {
public:
    // ---- tuning ----
    float heighItems = 27.0f;             // y of sky coins and items
    float farMaxItems = 50.0f;            // z they are placed at
    glm::vec2 rangeChange{15, 30};        // bounds of a line's random length
    int percentItems = 5;                 // chance of sky items at a line's 8th coin
    float distance = 5.0f;                // spacing of sky coins
    // ---- pooled objects ----
    std::vector<engine::GameObject*> listCoins, listItems;
    std::vector<engine::GameObject*> listParCoins, listParEatCoins, listParEatItems;
    // ---- state ----
    bool lockAllItem = true;  // everything hidden, the generator idle
    int oldIndexCoins = 0;    // the last placed coin
    int runCoinLane = 0;      // coins placed in the current line
    int totalCoinLane = 15;   // length of the current line
    int indexLane = 0, oldLane = 0;
    // The segment that carries new sky objects: the newest one the track placed, unless set.
    std::function<engine::GameObject*()> newestSegment;

    void Configure(engine::Params& params) override;
    void FixedUpdate() override;

    // Every sky coin, sky item and effect back in the pool, hidden; the generator idle.
    void ResetAllItems();
    // A coin-appear sparkle on `parent`; nothing when every sparkle is busy.
    void PlayEffectCoin(engine::GameObject& parent);
    void PlayEffectEatCoins(glm::vec3 point);
    void PlayEffectEatItems(glm::vec3 point);

private:
    void HideAll();
    void PlaceNextCoin();
    void PlaceSkyItems();
    void StartNewLine();
    // Shows a pooled object at (x, heighItems, farMaxItems), starts it and hands it to the
    // newest segment; false when there is no segment to carry it.
    bool Launch(engine::GameObject& object, float x);
    void PlayEat(const std::vector<engine::GameObject*>& effects, glm::vec3 point, bool isCoins);
};

// The generator of the game's pool (poolOthers), or nullptr while there is none.
HighItemsController* PickupPool();

// Fills an empty pool with the generator, its sky coins and items and its effects, made from
// the piece library (content/track/pieces.json) as the "pickups" tuning section names them;
// a pool that already has its generator is left alone. Then everything goes back to rest.
void ResetPoolOthers(engine::GameObject& pool);
