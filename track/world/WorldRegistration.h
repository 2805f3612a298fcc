#pragma once
// Makes the world's look known to object templates: the curved world and its drift, the
// dressing (WorldDressing.h) and the effects (WorldEffects.h). The track's registration calls it.
void RegisterWorldComponents();
