#pragma once
// The device's language, as the platform's language list numbers it.
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
    Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown
};

// The language of a POSIX locale name ("vi_VN.UTF-8", "zh_TW", "C"); Unknown when none fits.
SystemLanguage LanguageOfLocale(std::string_view locale);

} // namespace engine
