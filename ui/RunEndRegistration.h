#pragma once
// The dialogs and pages that end a run: the save-me offer, the need-keys dialog, the
// first-play bonus box, the results page and the mystery-box page. Each is a top-level
// template in content/ui (saveme.json, buykeys.json, bonusfirst.json, results.json,
// openbox.json) that the main page places under its canvas and publishes into its slot.
// The dialogs open and close like every dialog (ui/DialogBox.h).
#include <string_view>

namespace engine {
class Label;
}

// Lets templates name "MessageSaveMe", "MessageBuyKeys", "MessageBonusFirst", "PageResults"
// and "PageOpenBox".
void RegisterRunEndComponents();

namespace runend {

// A caption in the current language: the text of `key` in the font list 'A' or 'B'.
void SetCaption(engine::Label* label, std::string_view key, char fontList);
// Writes a number into a label, when there is one.
void SetNumber(engine::Label* label, long long value);

} // namespace runend
