#include "core/Languages.h"

#include <algorithm>

namespace languages {
namespace {

// One code per device language, in the order of engine::SystemLanguage.
constexpr std::array<std::string_view, 43> kCountryCodes = {
    "ZA", "SA", "US", "BY", "BJ", "ES", "CN", "HK", "DK", "BE",  // Afrikaans .. Dutch
    "US", "EE", "FU", "FI", "FR", "DE", "JR", "IL", "HU", "IS",  // English .. Icelandic
    "ID", "IT", "JP", "KR", "LV", "LT", "NO", "PL", "PT", "RO",  // Indonesian .. Romanian
    "RU", "SP", "SK", "SI", "ES", "SE", "TH", "TR", "UA", "VN",  // Russian .. Vietnamese
    "CN", "CN", "Null",                                          // Chinese Simplified, Traditional, Unknown
};
static_assert(kCountryCodes.size() == static_cast<std::size_t>(engine::SystemLanguage::Unknown) + 1);

NoNameLookup noNameLookup = nullptr;

} // namespace

int IndexOfShortCode(std::string_view code) {
    const auto found = std::find(listLangShort.begin(), listLangShort.end(), code);
    return found == listLangShort.end() ? -1 : static_cast<int>(found - listLangShort.begin());
}

std::string_view ToCountryCode(engine::SystemLanguage language) {
    const auto index = static_cast<std::size_t>(language);
    return index < kCountryCodes.size() ? kCountryCodes[index] : kCountryCodes.back();
}

void SetNoNameLookup(NoNameLookup lookup) { noNameLookup = lookup; }

std::string NoNameText(int indexLanguage) { return noNameLookup ? noNameLookup(indexLanguage) : "No name"; }

} // namespace languages
