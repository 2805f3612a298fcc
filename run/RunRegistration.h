#pragma once
// Makes the hero, the chaser, the run camera and the boards' parts nameable in object
// templates ("HeroController", "EnemyController", "CameraController", "SkisController",
// "CheckUseSkis"); start-up calls it once.
void RegisterRunComponents();
