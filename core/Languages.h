#pragma once
// The interface languages the game offers, how a device language picks one, and changing the
// language while the game runs. The texts of each language live in the text table
// (core/LocalTexts.h).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/device/SystemLanguage.h"

namespace languages {

inline constexpr std::size_t kCount = 11;

// In table order; indexLanguage selects an entry of every per-language list. The code is
// saved as the player's choice and compared with the device's code, so it never changes.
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

// The localised "No name" text, the player's name until one is known (the table's topNoName).
// Tests may put their own lookup in its place; nullptr restores the table.
using NoNameLookup = std::string (*)(int indexLanguage);
void SetNoNameLookup(NoNameLookup lookup);
std::string NoNameText(int indexLanguage);

// ---- changing the language ----
// Screens that can be on view while the player picks a language (the settings dialog, the
// pause dialog, the main page) re-label themselves through a hook they register here. A
// component keeps the returned handle as a member; the hook goes away with it:
//
//   relabel_ = languages::OnLanguageChanged([this] { UpdateLanguages(); });
//
// Screens that are not on view need no hook: they take their texts each time they open.
class RelabelHook {
public:
    RelabelHook() = default;
    RelabelHook(RelabelHook&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    RelabelHook& operator=(RelabelHook&& other) noexcept;
    RelabelHook(const RelabelHook&) = delete;
    RelabelHook& operator=(const RelabelHook&) = delete;
    ~RelabelHook();

private:
    friend RelabelHook OnLanguageChanged(std::function<void()> relabel);
    explicit RelabelHook(int id) : id_(id) {}
    int id_ = 0;
};

[[nodiscard]] RelabelHook OnLanguageChanged(std::function<void()> relabel);

// Makes a language current: sets indexLanguage, saves the settings (which store its code) and
// runs every registered re-label hook, in the order they were registered. The device-language
// check (autoCheckLang) is left as it is. An index that is out of range or not offered is
// ignored.
void ChangeLanguage(int indexLanguage);

} // namespace languages
