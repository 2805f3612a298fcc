/*
 * Passes the stop request on as a named service call.
 */
#include "run/PendingCalls.h"

#include "engine/sdk/ServiceCalls.h"

namespace pending {

void StopRecording() { engine::services::Call("Recording", "Stop"); }

} // namespace pending
