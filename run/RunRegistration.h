#pragma once
// Makes the hero, the chaser and the run camera nameable in object templates
// ("HeroController", "EnemyController", "CameraController"); start-up calls it once.
void RegisterRunComponents();
