#include "core/Languages.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Log.h"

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

// The registered re-label hooks by id; ids grow, so the map keeps the order of registration.
std::map<int, std::function<void()>>& Hooks() {
    static std::map<int, std::function<void()>> hooks;
    return hooks;
}
int nextHookId = 1;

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

std::string NoNameText(int indexLanguage) {
    return noNameLookup ? noNameLookup(indexLanguage) : TextIn("topNoName", indexLanguage);
}

RelabelHook& RelabelHook::operator=(RelabelHook&& other) noexcept {
    if (this != &other) {
        Hooks().erase(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

RelabelHook::~RelabelHook() { Hooks().erase(id_); }

RelabelHook OnLanguageChanged(std::function<void()> relabel) {
    const int id = nextHookId++;
    Hooks().emplace(id, std::move(relabel));
    return RelabelHook(id);
}

void ChangeLanguage(int indexLanguage) {
    if (indexLanguage < 0 || indexLanguage >= static_cast<int>(kCount) ||
        !listSupport[static_cast<std::size_t>(indexLanguage)]) {
        engine::log::Warn("language: index {} is not an offered language; the language stays", indexLanguage);
        return;
    }
    Modules::indexLanguage = indexLanguage;
    Modules::SaveSettingValue();
    // A hook may register or drop hooks (a screen re-labelled by rebuilding its objects), so
    // the ids are taken first and each is looked up again before it runs.
    std::vector<int> ids;
    for (const auto& [id, hook] : Hooks()) ids.push_back(id);
    for (int id : ids)
        if (const auto it = Hooks().find(id); it != Hooks().end()) {
            const std::function<void()> relabel = it->second;
            relabel();
        }
}

} // namespace languages
