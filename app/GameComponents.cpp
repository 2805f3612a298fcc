/*
 * Calls the registration function of each part of the game, the engine's first, then connects the
 * count-up hook to the effect component that carries it out. LoadGameContent runs this before it
 * loads any template, and looks for unfilled hooks straight afterwards.
 */
#include "app/GameComponents.h"

#include "core/GameHooks.h"
#include "core/ItemAddHero.h"
#include "engine/scene/Registration.h"
#include "engine/scene/GameObject.h"
#include "flow/StartUpRegistration.h"
#include "online/OnlineRegistration.h"
#include "progression/ProgressionRegistration.h"
#include "race/RaceRegistration.h"
#include "run/PickupRegistration.h"
#include "services/ServicesRegistration.h"
#include "run/RunRegistration.h"
#include "services/social/FacebookController.h"
#include "track/TrackRegistration.h"
#include "ui/DialogRegistration.h"
#include "ui/EffectUpScore.h"
#include "ui/ItemPanelRegistration.h"
#include "ui/ListLanguage.h"
#include "ui/RunEndRegistration.h"
#include "ui/UiRegistration.h"

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    RegisterCoreComponents();
    RegisterStartUpComponents();
    RegisterOnlineComponents();
    RegisterServicesComponents();
    RegisterTrackComponents();
    RegisterRunComponents();
    RegisterPickupComponents();
    RegisterRaceComponents();
    RegisterItemPanelComponents();
    RegisterUiComponents();
    RegisterRunEndComponents();
    RegisterDialogComponents();
    RegisterListLanguageComponents();
    RegisterProgressionComponents();
    RegisterSocialComponents();
    // The pages of progression/ count their totals up with the interface's effect.
    Hooks().countUp.Fill([](engine::GameObject* label, float value) {
        // The hook lets callers start the effect without knowing its component type. A null label,
        // or one without an EffectUpScore, is passed over without an error.
        if (auto* effect = label ? label->GetComponent<EffectUpScore>() : nullptr) effect->StartEffect(value);
    });
}
