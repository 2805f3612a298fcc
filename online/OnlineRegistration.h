#pragma once
// Registers the online components (score-board opponents, the player's country).
void RegisterOnlineComponents();
