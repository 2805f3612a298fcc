#pragma once
// Lets templates name the dialogs' components (pause, countdown, settings, high-score page,
// quick message, button looks, screen curtain, back key) and the animator controllers they
// play ("DialogOpenClose", "CountNumber", "ScreenCurtain"). Call before templates are loaded.
void RegisterDialogComponents();
