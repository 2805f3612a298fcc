/*
 * Builds the world the pickup tests run in: components registered, the item layer named, sound
 * played into memory, and the audio sources and coin label published through Modules. AddItem
 * makes one started item, AddCoins repeats it along a line, and MakePool fills the second pool and
 * ties it to the last track segment. CoinPitches picks the sounds named "coin" out of the mixer's
 * record, which is the name of the clip MakePool hands to the coin effects.
 */
#include "PickupFixture.h"

#include "engine/scene/Layers.h"
#include "engine/widgets/Widgets.h"
#include "run/PickupRegistration.h"

namespace runtest {

PickupTest::PickupTest() {
    RegisterPickupComponents();
    // The name is registered only when the lookup fails, so an existing layer keeps its number and
    // AddItem finds the layer either way.
    if (engine::NameToLayer("MCG-Item") < 0) engine::SetLayerName(14, "MCG-Item");
    engine::audio::UseMemoryMixer();
    engine::audio::ClearPlayed();
    for (int i = 0; i < 4; ++i)
        Modules::audioSource.push_back(scene.CreateObject("Source")->AddComponent<engine::AudioSource>());
    coinLabel = scene.CreateObject("TextCoinPlay");
    coinLabel->AddComponent<engine::Label>();
    Modules::textCoinPlay = coinLabel;
}

PickupTest::~PickupTest() { engine::audio::ClearPlayed(); }

ItemInformation* PickupTest::AddItem(engine::GameObject* segment, TypeItems kind, int lane, float z, float y) {
    engine::GameObject* object = scene.CreateObject("Item", segment);
    object->SetLayer(engine::NameToLayer("MCG-Item"));
    object->SetPosition({lane * 5.0f, y, z});
    object->AddComponentConfigured<engine::SphereCollider>([](engine::SphereCollider& c) {
        c.SetTrigger(true);
        c.SetRadius(0.6f);
    });
    scene.CreateObject("Mesh", object);
    auto* item = object->AddComponentConfigured<ItemInformation>([kind](ItemInformation& i) { i.typeItem = kind; });
    item->CallStart();
    return item;
}

std::vector<ItemInformation*> PickupTest::AddCoins(engine::GameObject* segment, int lane, float z, int count,
                                                   float step) {
    std::vector<ItemInformation*> coins;
    for (int i = 0; i < count; ++i) coins.push_back(AddItem(segment, TypeItems::coin, lane, z + step * i));
    return coins;
}

HighItemsController* PickupTest::MakePool() {
    Modules::poolOthers = scene.CreateObject("PoolOthers");
    ResetPoolOthers(*Modules::poolOthers);
    auto* pool = Modules::poolOthers->GetComponent<HighItemsController>();
    // Looked up at call time, so segments added later are followed; the track must hold at least
    // one segment by then.
    pool->newestSegment = [this] { return track->segments.back(); };
    for (engine::GameObject* effect : pool->listParEatCoins) effect->GetComponent<PlayParticle>()->audioPlay = &coinClip;
    return pool;
}

std::vector<float> PickupTest::CoinPitches() const {
    std::vector<float> pitches;
    for (const engine::PlayedSound& played : engine::audio::Played())
        if (played.clip == "coin") pitches.push_back(played.pitch);
    return pitches;
}

} // namespace runtest
