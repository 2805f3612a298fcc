#include "app/GameComponents.h"

#include "core/ItemAddHero.h"
#include "engine/scene/Registration.h"
#include "flow/StartUpRegistration.h"
#include "race/RaceRegistration.h"
#include "run/PickupRegistration.h"
#include "run/RunRegistration.h"
#include "track/TrackRegistration.h"
#include "ui/DialogRegistration.h"
#include "ui/ItemPanelRegistration.h"
#include "ui/ListLanguage.h"
#include "ui/RunEndRegistration.h"
#include "ui/UiRegistration.h"

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    RegisterCoreComponents();
    RegisterStartUpComponents();
    RegisterTrackComponents();
    RegisterRunComponents();
    RegisterPickupComponents();
    RegisterRaceComponents();
    RegisterItemPanelComponents();
    RegisterUiComponents();
    RegisterRunEndComponents();
    RegisterDialogComponents();
    RegisterListLanguageComponents();
}
