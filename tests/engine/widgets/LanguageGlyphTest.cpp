// Every text of the language table, in both font lists of its language, finds a face with a
// glyph for each of its characters, and shapes without the missing glyph: no text of any
// language comes out as boxes.
#include <gtest/gtest.h>

#include <vector>

#include "core/LocalTexts.h"
#include "engine/text/Coverage.h"
#include "engine/text/Shaping.h"

namespace {

TEST(LanguageGlyphs, EveryTextOfEveryLanguageIsCoveredByItsFonts) {
    const languages::LanguageTable& table = languages::AllLanguages();
    for (std::size_t l = 0; l < languages::kCount; ++l) {
        const languages::LanguageInfo& language = table.languages[l];
        std::vector<std::string> texts{language.name};
        std::vector<std::string> keys{"(name)"};
        for (const auto& [key, rows] : table.texts)
            for (const languages::TextRow& row : rows) {
                texts.push_back(row[l]);
                keys.push_back(key);
            }
        for (const std::string& fontList : {language.fontA, language.fontB})
            for (const engine::text::MissingGlyph& missing : engine::text::FindMissingGlyphs(texts, fontList))
                ADD_FAILURE() << languages::listLangShort[l] << " " << keys[missing.text] << " in " << fontList << ": no glyph for "
                              << engine::text::DescribeCharacter(missing.character);
        // Shaped in its language, no character falls back to the missing glyph either.
        for (std::size_t t = 0; t < texts.size(); ++t)
            EXPECT_EQ(engine::text::ShapeText(texts[t], language.fontB).missingCharacters, 0u)
                << languages::listLangShort[l] << " " << keys[t] << ": " << texts[t];
    }
}

} // namespace
