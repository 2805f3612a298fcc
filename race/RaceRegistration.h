#pragma once
// Fills the hooks the lower folders call into the race room.
void RegisterRaceComponents();
