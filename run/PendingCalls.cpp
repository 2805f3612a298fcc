#include "run/PendingCalls.h"

#include "engine/sdk/ServiceCalls.h"

namespace pending {

void ResetRoom() { engine::services::Call("NetworkMagnager", "ResetRoom"); }
void CancelRoom() { engine::services::Call("NetworkMagnager", "CancelRoom"); }
void StopRecording() { engine::services::Call("Recording", "Stop"); }
void StartSaveMe() { engine::services::Call("MessageSaveMe", "StartShowMessage"); }
void ShowMissionsChallenge() { engine::services::Call("PageMainGame", "ShowMissionsChallenge"); }
void RemovePanels(TypeItems) { engine::services::Call("PanelShowUseItem", "RemovePanel"); }

void PlayParticle(engine::GameObject* effect) {
    if (effect) engine::services::Call("ParticleSystem", "Play");
}

void PowerUp(std::string_view operation) { engine::services::Call("HeroController", operation); }

} // namespace pending
