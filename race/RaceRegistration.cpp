#include "race/RaceRegistration.h"

#include "core/GameHooks.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "race/NetworkMagnager.h"

namespace {

NetworkMagnager* Manager() {
    return Modules::networkManager ? Modules::networkManager->GetComponent<NetworkMagnager>() : nullptr;
}

} // namespace

void RegisterRaceComponents() {
    Hooks().cancelRoom.Fill([] {
        if (NetworkMagnager* manager = Manager()) manager->CancelRoom();
    });
    Hooks().resetRoom.Fill([] {
        if (NetworkMagnager* manager = Manager()) manager->ResetRoom();
    });
}
