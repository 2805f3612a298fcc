#pragma once
// Lets templates name the interface's components: "PageMainGame", "SwipeInput",
// "MenuTapSurface", "PlaceholderPage", "ButtonSounds"; and adds the page's play transition, the
// animator controller "MainPagePlay" of the main camera: "TriPlay" leads from "CameraMenu" through
// "CameraMenuPlay" to "CameraMenuRun" (where the run camera takes over and the page starts
// the intro), "TriReset" back to "CameraMenu"; and lays the interface out in the current
// language's direction. Start-up calls it once, before the screens load.
void RegisterUiComponents();
