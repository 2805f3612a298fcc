#include "run/PendingCalls.h"

#include "engine/sdk/ServiceCalls.h"

namespace pending {

void ResetRoom() { engine::services::Call("NetworkMagnager", "ResetRoom"); }
void CancelRoom() { engine::services::Call("NetworkMagnager", "CancelRoom"); }
void StopRecording() { engine::services::Call("Recording", "Stop"); }

} // namespace pending
