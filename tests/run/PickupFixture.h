#pragma once
// A run with pickups: the run fixture plus the pickup components, an audible sound pool in
// the memory mixer, and helpers that put coins and items on a test segment the way a segment
// template does (a trigger, an item description and a model child) and start them.
#include <memory>
#include <vector>

#include "RunFixture.h"
#include "engine/audio/Audio.h"
#include "run/ItemInformation.h"
#include "run/PickupPool.h"

namespace runtest {

class PickupTest : public RunTest {
protected:
    PickupTest();
    ~PickupTest() override;

    // An item on `segment` at world depth z in a lane, started for the current game state.
    ItemInformation* AddItem(engine::GameObject* segment, TypeItems kind, int lane, float z, float y = 1.0f);
    // A line of coins every `step` from world depth z.
    std::vector<ItemInformation*> AddCoins(engine::GameObject* segment, int lane, float z, int count, float step);
    // The second pool, filled from content, carrying its sky objects on the newest test segment.
    HighItemsController* MakePool();
    // Coin sounds played so far, by pitch.
    std::vector<float> CoinPitches() const;

    engine::AudioClip coinClip{"coin", std::vector<std::int16_t>(2205, 1000), engine::audio::kSampleRate};
    engine::GameObject* coinLabel = nullptr;  // the HUD's coin count
};

} // namespace runtest
