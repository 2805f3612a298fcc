/*
 * Connects the progression code to the rest of the game, by filling three gameplay hooks and by
 * registering component classes under the names that templates use. One call does both, and it has
 * to come before a template that names one of these components is built.
 */
#include "progression/ProgressionRegistration.h"

#include "core/GameHooks.h"
#include "engine/scene/ObjectTemplate.h"
#include "progression/BonusRewards.h"
#include "progression/Missions.h"
#include "progression/BuyItemController.h"
#include "progression/ButtonBuyItem.h"
#include "progression/ButtonUpgradesItem.h"
#include "progression/ChangeImageClick.h"
#include "progression/CooldownReward.h"
#include "progression/OfferController.h"
#include "progression/PageConstructHero.h"
#include "progression/PageOpenMysteryBox.h"
#include "progression/PageShopItems.h"
#include "progression/UpgradesController.h"

void RegisterProgressionComponents() {
    GameHooks& hooks = Hooks();
    // Gameplay code calls through the hook, so it needs no include of the missions or bonus code.
    hooks.collectMissionItem.Fill(CollectMissionItem);
    hooks.collectLetter.Fill(CollectLetter);
    hooks.payBonus.Fill(BonusMissionsChallenge);
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    // The string is what templates write, so changing one breaks the content that uses it although
    // the code still compiles.
    registry.Register<PageShopItems>("PageShopItems");
    registry.Register<BuyItemController>("BuyItemController");
    registry.Register<ButtonBuyItem>("ButtonBuyItem");
    registry.Register<UpgradesController>("UpgradesController");
    registry.Register<ButtonUpgradesItem>("ButtonUpgradesItem");
    registry.Register<PageConstructHero>("PageConstructHero");
    registry.Register<PageOpenMysteryBox>("PageOpenMysteryBox");
    registry.Register<ChangeImageClick>("ChangeImageClick");
    registry.Register<CooldownReward>("CooldownReward");
    registry.Register<MissionsController>("MissionsController");
    registry.Register<ChallengeController>("ChallengeController");
}
