#pragma once
// The dialogs and pages that end a run: the save-me offer, the need-keys dialog, the
// first-play bonus box and the results page. Each is a top-level template in content/ui
// (saveme.json, buykeys.json, bonusfirst.json, results.json) that the main page places under
// its canvas and publishes into its slot (the mystery-box page, openbox.json, is progression's).
// The dialogs open and close like every dialog (ui/DialogBox.h).

// Lets templates name "MessageSaveMe", "MessageBuyKeys", "MessageBonusFirst" and "PageResults".
void RegisterRunEndComponents();
