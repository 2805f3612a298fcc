#pragma once
// What the hero asks of subsystems that are not built yet, in one place. Each goes through the
// counted service calls (logged once, counted every time) and is replaced by the real call
// when its subsystem lands; until then the run behaves as if the call had been made.
#include <string_view>

#include "core/StatusGame.h"

namespace engine {
class GameObject;
}

namespace pending {

void ResetRoom();        // the race room: the race view ended, no result shown
void CancelRoom();       // the race room: leave it (the hero crashed in a race)
void StopRecording();    // the gameplay recorder
void StartSaveMe();      // the save-me dialog's offer
void ShowMissionsChallenge();  // the main page's banners, at the end of the first-run guide
void RemovePanels(TypeItems kind);  // close every timer panel of a kind
void PlayParticle(engine::GameObject* effect);
// Hero operations of the power-ups (the bonus road, the flights' ends, the balloon).
void PowerUp(std::string_view operation);

} // namespace pending
