#include "run/PendingCalls.h"

#include "engine/scene/GameObject.h"
#include "engine/sdk/ServiceCalls.h"

namespace pending {

void ResetRoom() { engine::services::Call("NetworkMagnager", "ResetRoom"); }
void CancelRoom() { engine::services::Call("NetworkMagnager", "CancelRoom"); }
void StopRecording() { engine::services::Call("Recording", "Stop"); }
void PlayParticle(engine::GameObject* effect) {
    if (effect) engine::services::Call("ParticleSystem", "Play");
}

} // namespace pending
