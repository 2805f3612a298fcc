#pragma once
// What the hero asks of subsystems that are not built yet, in one place. Each goes through the
// counted service calls (logged once, counted every time) and is replaced by the real call
// when its subsystem lands; until then the run behaves as if the call had been made.
namespace pending {

void StopRecording();    // the gameplay recorder

} // namespace pending
