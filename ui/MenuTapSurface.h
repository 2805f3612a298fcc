#pragma once
// The menu's tap-to-play control: on the menu layer, a press and release that both land
// outside every widget (the menu's buttons, an open dialog) starts a run with the tap sound,
// as long as the game is on the menu and no dialog is shown. The middle of the screen holds
// no button, so a tap there always plays. Enter or a pad's A plays as well while no widget
// has the focus ring.
#include "engine/scene/Component.h"

class PageMainGame;

class MenuTapSurface : public engine::Component {
public:
    PageMainGame* page = nullptr;  // the main page; found at Start when not set

    void Start() override;
    void Update() override;
    void OnDisable() override { pressedFree_ = false; }

private:
    bool pressedFree_ = false;
};
