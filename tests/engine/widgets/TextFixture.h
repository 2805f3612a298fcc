#pragma once
// Helpers for the text tests: the language samples and glyph lookups of a shaped text.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/text/Shaping.h"
#include "engine/text/TextLayout.h"

namespace texttest {

struct LanguageSamples {
    std::string code;
    std::vector<std::string> a, b;  // texts shown in font list A and in font list B
};

inline std::vector<LanguageSamples> LoadLanguageSamples() {
    const std::filesystem::path file = std::filesystem::path(SKYLINE_FIXTURES_DIR) / "language_samples.json";
    std::ifstream in(file);
    const nlohmann::json root = nlohmann::json::parse(in);
    std::vector<LanguageSamples> out;
    for (const auto& language : root.at("languages"))
        out.push_back({language.at("code"), language.at("A"), language.at("B")});
    return out;
}

// Glyph ids of a shaped text in the order the shaper gave them, run by run.
inline std::vector<std::uint32_t> GlyphIds(const engine::text::ShapedText& shaped) {
    std::vector<std::uint32_t> ids;
    for (const auto& paragraph : shaped.paragraphs)
        for (const auto& run : paragraph.runs)
            for (const auto& glyph : run.glyphs) ids.push_back(glyph.id);
    return ids;
}

// The quad showing a character (the first, when several do).
inline const engine::text::GlyphQuad* QuadOf(const engine::text::TextLayout& layout, std::uint32_t cluster) {
    for (const auto& q : layout.quads)
        if (q.cluster == cluster) return &q;
    return nullptr;
}

} // namespace texttest
