/*
 * Maps a locale name to a language by its leading code, ignoring the region except for Chinese,
 * where it decides the script. Matching is case-sensitive, and names such as "C" end as Unknown.
 */
#include "engine/device/SystemLanguage.h"

#include <array>
#include <utility>

namespace engine {

SystemLanguage LanguageOfLocale(std::string_view locale) {
    using L = SystemLanguage;
    // Cuts at the first separator: "pt_BR.UTF-8" gives "pt". Without a separator the whole name is
    // the code.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    if (code == "zh") {
        // The region is the two characters after "zh_", so "zh_TW" gives "TW". The length test
        // keeps substr from throwing on a bare "zh", which ends as plain Chinese.
        const std::string_view region = locale.size() > 3 ? locale.substr(3, 2) : std::string_view{};
        if (region == "TW" || region == "HK" || region == "MO") return L::ChineseTraditional;
        if (region == "CN" || region == "SG") return L::ChineseSimplified;
        return L::Chinese;
    }
    static constexpr std::array<std::pair<std::string_view, L>, 41> kCodes{{
        {"af", L::Afrikaans}, {"ar", L::Arabic}, {"eu", L::Basque}, {"be", L::Belarusian},
        {"bg", L::Bulgarian}, {"ca", L::Catalan}, {"cs", L::Czech}, {"da", L::Danish},
        {"nl", L::Dutch}, {"en", L::English}, {"et", L::Estonian}, {"fo", L::Faroese},
        {"fi", L::Finnish}, {"fr", L::French}, {"de", L::German}, {"el", L::Greek},
        {"he", L::Hebrew}, {"hu", L::Hungarian}, {"is", L::Icelandic}, {"id", L::Indonesian},
        {"it", L::Italian}, {"ja", L::Japanese}, {"ko", L::Korean}, {"lv", L::Latvian},
        {"lt", L::Lithuanian}, {"nb", L::Norwegian}, {"nn", L::Norwegian}, {"no", L::Norwegian},
        {"pl", L::Polish}, {"pt", L::Portuguese}, {"ro", L::Romanian}, {"ru", L::Russian},
        {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian},
        {"sk", L::Slovak}, {"sl", L::Slovenian}, {"es", L::Spanish}, {"sv", L::Swedish},
        {"th", L::Thai}, {"tr", L::Turkish},
    }};
    // Several codes may share a language: "nb", "nn" and "no" all give Norwegian.
    for (const auto& [iso, language] : kCodes)
        if (iso == code) return language;
    if (code == "uk") return L::Ukrainian;
    if (code == "vi") return L::Vietnamese;
    return L::Unknown;
}

} // namespace engine
