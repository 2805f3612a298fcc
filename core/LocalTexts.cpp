#include "core/LocalTexts.h"

#include <utility>

#include "core/Languages.h"
#include "core/Modules.h"

namespace languages {
namespace {

TextLookup textLookup = nullptr;

// The English texts of the keys these screens use.
constexpr std::pair<std::string_view, std::string_view> kEnglish[] = {
    {"playBonus", "BONUS"},
    {"playRoad", "ROAD"},
    {"playYouWin", "YOU WIN"},
    {"playYouLose", "YOU LOSE"},
    {"playCoins", "coins"},
    {"playSwipeLeft", "Swipe left"},
    {"topLoading", "Loading"},
    {"menuWaitMoment", "Please wait a moment"},
    {"privacyTitle", "Your privacy"},
    {"privacyNotice", "Skyline Sprint keeps your progress on this device and sends your best scores to its "
                      "score service. Read the privacy policy to learn what is kept and why."},
    {"privacyPolicy", "Privacy policy"},
    {"privacyAccept", "Accept"},
    {"privacyRefuse", "Refuse"},
    {"privacyWithdrawn", "You have withdrawn your consent. Start the game again to review the privacy notice."},
    {"privacyQuit", "Quit"},
};

} // namespace

void SetTextLookup(TextLookup lookup) { textLookup = lookup; }

std::string LocalText(std::string_view key) {
    if (textLookup) return textLookup(key, Modules::indexLanguage);
    for (const auto& [name, text] : kEnglish)
        if (name == key) return std::string(text);
    return std::string(key);
}

std::string LocalFont(char list) {
    const int index = Modules::indexLanguage;
    if (index <= 0 || index >= static_cast<int>(kCount)) return std::string(1, list);
    return std::string(1, list) + "/" + std::string(listLangShort[static_cast<std::size_t>(index)]);
}

} // namespace languages
