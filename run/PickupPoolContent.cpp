// Filling the second pool from content: sky coins and items are copies of the track's pickup
// pieces that hang in the air, and the effects are made from the "pickups" tuning section.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundLibrary.h"
#include "engine/base/Content.h"
#include "engine/base/Log.h"
#include "engine/render/Particles.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"
#include "run/ItemInformation.h"
#include "run/PickupPool.h"
#include "track/TrackRegistration.h"

namespace {

// ReadContent writes over these starting values. With itemPieces left empty the pool still gets
// its sky coins and effects, just no sky items.
struct PoolContent {
    std::string coinPiece = "Coin";
    int skyCoins = 16;
    std::vector<std::string> itemPieces;
    int effectsEach = 6;
    std::string coinAppearEffect, coinEatenEffect, itemEatenEffect;
    std::string coinEatenSound, itemEatenSound;  // sound names; a sound not loaded stays silent
};

// The pieces are read once per process; the pool's copies point at their templates.
const engine::TemplateLibrary* Pieces() {
    // The lambda runs on the first call alone. Track components are registered before the load
    // because the templates in the file refer to components by name.
    static const std::unique_ptr<engine::TemplateLibrary> pieces = [] {
        RegisterTrackComponents();
        auto library = std::make_unique<engine::TemplateLibrary>();
        if (const std::string error = library->LoadFile(engine::content::Folder() / "track" / "pieces.json");
            !error.empty()) {
            engine::log::Error("pickup pool: {}; no sky coins or items", error);
            // The null is kept for the rest of the process: the file is not tried again and
            // SkyCopy returns null for any piece. Fill still makes the effects.
            return std::unique_ptr<engine::TemplateLibrary>();
        }
        return library;
    }();
    return pieces.get();
}

// False means one bad key has spoiled the whole section. Fill then makes no copies and no effects,
// even for the keys that were good, and out may be partly written.
bool ReadContent(PoolContent& out) {
    const nlohmann::json& section = engine::content::Tuning("pickups");
    engine::Params p(section, "tuning.json: pickups");
    p.ReadOptional("coinPiece", out.coinPiece);
    p.ReadOptional("skyCoins", out.skyCoins);
    p.ReadOptional("itemPieces", out.itemPieces);
    p.ReadOptional("effectsEach", out.effectsEach);
    p.ReadOptional("coinAppearEffect", out.coinAppearEffect);
    p.ReadOptional("coinEatenEffect", out.coinEatenEffect);
    p.ReadOptional("itemEatenEffect", out.itemEatenEffect);
    engine::ReadSoundName(p, "coinEatenSound", out.coinEatenSound);
    engine::ReadSoundName(p, "itemEatenSound", out.itemEatenSound);
    // The least accepted count is 1; 0 or -3 fails.
    if (out.skyCoins < 1) p.Fail("skyCoins", "is not a count above 0");
    if (out.effectsEach < 1) p.Fail("effectsEach", "is not a count above 0");
    if (!p.ok()) engine::log::Error("{}; the pickup pool stays empty", p.error());
    return p.ok();
}

// A hidden copy of a piece under the pool, marked as hanging in the air.
engine::GameObject* SkyCopy(engine::GameObject& pool, const std::string& piece) {
    // A library that failed to load and a name it does not hold end the same way: a logged error
    // and null, which Fill leaves out of its lists.
    const engine::ObjectTemplate* source = Pieces() ? Pieces()->Find(piece) : nullptr;
    if (!source) {
        engine::log::Error("pickup pool: the piece library has no '{}'", piece);
        return nullptr;
    }
    engine::GameObject* copy = pool.scene().Instantiate(*source, &pool);
    // A piece without ItemInformation is still pooled, only without the mark.
    if (auto* item = copy->GetComponent<ItemInformation>()) item->heightItem = true;
    copy->SetActive(false);
    return copy;
}

// With playOnAwake off the effect waits under its parent until something plays it.
engine::GameObject* Sparkle(engine::GameObject& parent, const std::string& name, const std::string& effect, int seed) {
    engine::GameObject* object = parent.scene().CreateObject(name, &parent);
    object->AddComponentConfigured<engine::render::ParticleSystem>([&](engine::render::ParticleSystem& particles) {
        particles.effect = effect;
        particles.playOnAwake = false;
        particles.seed = static_cast<std::uint32_t>(seed);
    });
    return object;
}

// Two levels: the outer object carries PlayParticle with the sound, and its child "Particles"
// carries the particle system. The outer one is what Fill puts in its lists.
engine::GameObject* EatEffect(engine::GameObject& pool, const std::string& name, const std::string& effect,
                              const std::string& sound, int seed) {
    engine::GameObject* object = pool.scene().CreateObject(name, &pool);
    object->AddComponent<PlayParticle>()->audioPlay = engine::Sounds().Find(sound);
    Sparkle(*object, "Particles", effect, seed);
    return object;
}

// The controller is added before the content is read, so it exists even when ReadContent fails.
// ResetPoolOthers takes its presence as "already filled", so a bad section is not read again for
// the same pool.
void Fill(engine::GameObject& pool) {
    PoolContent content;
    const nlohmann::json sky = engine::content::Tuning("pickups").value("sky", nlohmann::json::object());
    auto* generator = pool.AddComponentConfigured<HighItemsController>([&sky](HighItemsController& g) {
        engine::Params p(sky, "tuning.json: pickups.sky");
        g.Configure(p);
        if (!p.ok()) engine::log::Error("{}; the sky coins keep their defaults", p.error());
    });
    if (!ReadContent(content)) return;
    for (int i = 0; i < content.skyCoins; ++i)
        if (engine::GameObject* coin = SkyCopy(pool, content.coinPiece)) generator->listCoins.push_back(coin);
    // A name listed twice gives two copies, and a piece that is not found makes the list shorter
    // instead of leaving a null in it.
    for (const std::string& piece : content.itemPieces)
        if (engine::GameObject* item = SkyCopy(pool, piece)) generator->listItems.push_back(item);
    // The offsets keep the seeds of the three kinds apart: with effectsEach at 6 they are 0 to 5,
    // 100 to 105 and 200 to 205. Above 100 the ranges would meet, as ParCoin100 and ParEatCoin0
    // would both have seed 100.
    for (int i = 0; i < content.effectsEach; ++i) {
        generator->listParCoins.push_back(Sparkle(pool, fmt::format("ParCoin{}", i), content.coinAppearEffect, i));
        generator->listParEatCoins.push_back(
            EatEffect(pool, fmt::format("ParEatCoin{}", i), content.coinEatenEffect, content.coinEatenSound, 100 + i));
        generator->listParEatItems.push_back(
            EatEffect(pool, fmt::format("ParEatItem{}", i), content.itemEatenEffect, content.itemEatenSound, 200 + i));
    }
}

} // namespace

// The first call for a pool fills it and later calls go straight to the reset. The controller is
// looked up again afterwards because Fill may just have added it.
void ResetPoolOthers(engine::GameObject& pool) {
    if (!pool.GetComponent<HighItemsController>()) Fill(pool);
    if (auto* generator = pool.GetComponent<HighItemsController>()) generator->ResetAllItems();
}
