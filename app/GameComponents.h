#pragma once
// Every component type the game's content may name, registered in one go: the engine's,
// the start-up screens', the run's, the track's and every page and dialog. Templates are
// checked against the registry when they load, so whatever loads the game's content
// (the game itself, whole-game tests) calls this first.
void RegisterGameComponents();
