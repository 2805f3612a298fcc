#pragma once
// The interface texts of the game in its eleven languages, read from one table file
// (content/languages/languages.json), and the font list that goes with each language.
//
// A label takes the text of a key in the current language (Modules::indexLanguage) and font
// list "A" (titles, buttons, short captions) or "B" (running text) of that language. The table
// is read on first use and never changes afterwards; a table that does not load stops the
// game with one message naming the file and the field, as every other content file does.
//
// Texts may carry colour mark-up (<color=green>...</color>) and line breaks; the labels render
// both. Placeholders in braces are filled when the table is built ("{gameName}",
// "{inviteBonus}") or by the composing helpers below ("{count}").
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Languages.h"

namespace languages {

// One language's own name and its two font lists ("A/RU", "B/RU"; English uses plain "A", "B").
struct LanguageInfo {
    std::string name;
    std::string fontA;
    std::string fontB;
};

// One text in every language, in the order of listLangShort.
using TextRow = std::array<std::string, kCount>;

struct LanguageTable {
    std::string gameName;
    std::array<LanguageInfo, kCount> languages;
    // Most keys hold one row; the hero, board and prize cards hold one row per hero, board or
    // prize, in their own order.
    std::map<std::string, std::vector<TextRow>, std::less<>> texts;
};

// Builds the table from the file's JSON, filling "{gameName}" and "{inviteBonus}". On failure
// returns nothing and sets `error` to one line naming `file` and the field.
std::optional<LanguageTable> ParseLanguageTable(const nlohmann::json& root, std::string_view file, int inviteBonus,
                                                std::string& error);
// Reads and builds a table file (with the game state's coinBonusInvite as the invite bonus).
std::optional<LanguageTable> LoadLanguageTable(const std::filesystem::path& file, std::string& error);

// Loads the game's table from the content folder, once; the error line, or empty.
std::string LoadAllLanguages();
// The game's table, loaded on first use (start-up loads it first, so a broken file is a
// start-up error rather than a stop in the middle of the game).
const LanguageTable& AllLanguages();
// The table file below the content folder.
inline constexpr std::string_view kTableFile = "languages/languages.json";

// The text of a key in the current language. For the card keys (heroInfoHero,
// heroInfoHoverboard, otherNameItemBonus, otherInfoItemBonus) `entry` picks the hero, board or
// prize. An unknown key or entry gives the key itself (logged once).
std::string LocalText(std::string_view key, std::size_t entry = 0);
// The same in a given language (out-of-range indices give English).
std::string TextIn(std::string_view key, int indexLanguage, std::size_t entry = 0);

// The font list "A" or "B" of the current language.
std::string LocalFont(char list);
// A language's own name, in its own words, and its font lists.
const LanguageInfo& Language(int indexLanguage);

// ---- texts composed from the table ----
// A key's text, a blank and a value: "NEED KEYS: 4", "Increase time to use JETPACK".
std::string TextWithValue(std::string_view key, std::string_view value);
// Two keys' texts around a middle part: topNoteGetStart " 10000 " topNoteGetEnd.
std::string TextAround(std::string_view startKey, std::string_view middle, std::string_view endKey);
// A key's text with its "{count}" filled in ("Close in 3").
std::string TextWithCount(std::string_view key, int count);
// The race win bonus caption with its count ("WIN 3 TIMES").
std::string WinTimesText(int count);

} // namespace languages
