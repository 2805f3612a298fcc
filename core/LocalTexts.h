#pragma once
// Interface texts of the run and start-up screens, by text key, in the current language
// (Modules::indexLanguage), and the font list that goes with them. The localisation table
// installs its lookup at start-up; until then every key gives its English text.
#include <string>
#include <string_view>

namespace languages {

using TextLookup = std::string (*)(std::string_view key, int indexLanguage);
void SetTextLookup(TextLookup lookup);

// The text of a key in the current language; an unknown key gives the key itself.
std::string LocalText(std::string_view key);

// The font list of titles, buttons and captions ("A") or of running text ("B") for the
// current language: "A" for English, "A/RU", "A/JP", ... otherwise.
std::string LocalFont(char list);

} // namespace languages
