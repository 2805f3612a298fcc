#pragma once
// The dialogs and pages that end a run: the save-me offer, the need-keys dialog, the
// first-play bonus box, the results page and the mystery-box page. Each is a top-level
// template in content/ui (saveme.json, buykeys.json, bonusfirst.json, results.json,
// openbox.json) that the main page places under its canvas and publishes into its slot.
// The dialogs open and close like every dialog (ui/DialogBox.h).

// Lets templates name "MessageSaveMe", "MessageBuyKeys", "MessageBonusFirst", "PageResults"
// and "PageOpenBox".
void RegisterRunEndComponents();
