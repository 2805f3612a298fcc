#pragma once
// The interface languages the game offers and how a device language picks one. The texts of
// each language live in the localisation table; this is the part start-up needs.
#include <array>
#include <string>
#include <string_view>

#include "engine/device/SystemLanguage.h"

namespace languages {

inline constexpr std::size_t kCount = 11;

// In table order; indexLanguage selects an entry of every per-language list.
inline constexpr std::array<std::string_view, kCount> listLanguage = {
    "English", "Русский", "Français", "Deutsche", "Español", "Português",
    "عربى", "日本語", "한국어", "中文", "Tiếng Việt"};
// The two-letter code saved as the player's choice and compared with the device's code.
inline constexpr std::array<std::string_view, kCount> listLangShort = {
    "EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
// Whether each language is offered.
inline constexpr std::array<bool, kCount> listSupport = {
    true, true, true, true, true, true, true, true, true, true, true};

// Index of a short code in listLangShort, or -1.
int IndexOfShortCode(std::string_view code);

// The two-letter code of a device language. The codes are the game's own and not always the
// country's (English gives "US", Czech "HK"); Unknown gives "Null".
std::string_view ToCountryCode(engine::SystemLanguage language);

// The localised "No name" text, the player's name until one is known. The localisation
// table installs its lookup at start-up; until then every language gives the English text.
using NoNameLookup = std::string (*)(int indexLanguage);
void SetNoNameLookup(NoNameLookup lookup);
std::string NoNameText(int indexLanguage);

} // namespace languages
