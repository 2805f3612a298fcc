/*
 * Turns a text into glyph runs measured per pixel of font size. ShapeText removes the mark-up,
 * then analyses each paragraph character by character for bidi level, script, break opportunity
 * and face, and cuts a run wherever level, script or face changes. ShapeRun shapes each run
 * through one shared HarfBuzz buffer. The analysis works with indices inside the paragraph, while
 * the results are indexed by the whole plain text, so the paragraph start is added on the way out.
 */
#include "engine/text/Shaping.h"

#include <fribidi.h>

#include <algorithm>

#include "engine/text/FaceHandles.h"
#include "engine/text/LineBreaks.h"

namespace engine::text {
namespace {

bool IsParagraphEnd(char32_t c) { return c == U'\n' || c == 0x2029; }

bool IsNeutralScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// Scripts per character, with common and inherited characters (spaces, digits, punctuation,
// marks) taking the script of the text before them, or after them at the start.
std::vector<hb_script_t> ResolveScripts(std::u32string_view text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(text.size());
    hb_script_t last = HB_SCRIPT_UNKNOWN;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The forward pass leaves just the characters before the first real script unknown. In
        // "(abc)" the "(" stays unknown here and the ")" takes Latin from the "c".
        const hb_script_t own = hb_unicode_script(unicode, text[i]);
        if (!IsNeutralScript(own)) last = own;
        scripts[i] = IsNeutralScript(own) ? last : own;
    }
    // The backward pass gives that leading stretch the script that follows it; a text of nothing
    // but digits or punctuation falls back to Latin.
    hb_script_t next = HB_SCRIPT_LATIN;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (scripts[i] == HB_SCRIPT_UNKNOWN) scripts[i] = next;
        else next = scripts[i];
    }
    return scripts;
}

std::vector<std::uint8_t> BidiLevels(std::u32string_view text, std::uint8_t& baseLevel) {
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size(), 0);
    fribidi_get_bidi_types(chars, length, types.data());
    fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
    // FriBidi replaces this value with the direction it resolves, which is read back below.
    FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong character
    const bool ok = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) != 0;
    baseLevel = ok && FRIBIDI_IS_RTL(direction) ? 1 : 0;
    // If FriBidi fails, the base level is 0 and so is the level of each character, so the text is
    // treated as left to right.
    std::vector<std::uint8_t> out(text.size(), baseLevel);
    if (ok) std::transform(levels.begin(), levels.end(), out.begin(), [](FriBidiLevel l) { return static_cast<std::uint8_t>(l); });
    return out;
}

void ShapeRun(hb_buffer_t* buffer, std::u32string_view paragraph, std::size_t paragraphStart, hb_script_t script,
              hb_language_t language, ShapedRun& run) {
    FontLibrary::Face& face = Fonts().face(run.face);
    // Clearing also drops the direction, script and language of the previous run, so all three are
    // set again before shaping.
    hb_buffer_clear_contents(buffer);
    // The whole paragraph is passed with the run's offset and length: the characters around the
    // run serve as context but yield no glyphs. Clusters therefore count from the paragraph's
    // start, and paragraphStart is added when they are stored.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(paragraph.data()), static_cast<int>(paragraph.size()),
                        static_cast<unsigned>(run.start - paragraphStart), static_cast<int>(run.end - run.start));
    hb_buffer_set_direction(buffer, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script);
    hb_buffer_set_language(buffer, language);
    hb_shape(face.hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // The glyph count can differ from the character count, since ligatures merge characters and
    // some characters need several glyphs.
    run.glyphs.resize(count);
    // With 2048 units per em, an advance of 1024 becomes 0.5, which is 12 pixels at size 24.
    const float unit = 1.0f / face.unitsPerEm;
    for (unsigned g = 0; g < count; ++g)
        run.glyphs[g] = {infos[g].codepoint, run.face, static_cast<std::uint32_t>(infos[g].cluster + paragraphStart),
                         positions[g].x_advance * unit, positions[g].x_offset * unit, positions[g].y_offset * unit};
}

} // namespace

bool ReadsRightToLeft(std::string_view utf8) {
    // Mark-up is off here, so the letters of a tag count as text when the direction is decided.
    const std::u32string text = ParseMarkup(utf8, false).text;
    std::uint8_t baseLevel = 0;
    BidiLevels(text, baseLevel);
    return baseLevel % 2 == 1;
}

ShapedText ShapeText(std::string_view utf8, std::string_view fontList, bool markup) {
    ShapedText out;
    out.styled = ParseMarkup(utf8, markup);
    const std::u32string& text = out.styled.text;
    FontLibrary& fonts = Fonts();
    const FontChain& chain = fonts.Chain(fontList);
    out.primaryFace = fonts.PrimaryFace(chain);
    // The per-character arrays are sized before the return for a missing face, so they can be
    // indexed by character even then; the paragraph list stays empty in that case.
    out.levels.assign(text.size(), 0);
    out.advances.assign(text.size(), 0);
    out.breakBefore.assign(text.size(), false);
    if (out.primaryFace < 0) return out;

    const std::string& languageName = ChainLanguage(chain);
    const hb_language_t language = languageName.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(languageName.c_str(), -1);
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<int> facesUsed;

    // The "<=" lets an empty text, or one ending in a line feed, produce an empty last paragraph:
    // "a\n" gives [0,1) and [2,2).
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = start;
        while (end < text.size() && !IsParagraphEnd(text[end])) ++end;
        // A carriage return before the line feed belongs to the break, not to the line.
        const std::size_t contentEnd = end > start && text[end - 1] == U'\r' ? end - 1 : end;
        ShapedParagraph paragraph{start, contentEnd, 0, {}};
        const std::u32string_view content = std::u32string_view(text).substr(start, contentEnd - start);

        if (!content.empty()) {
            const std::vector<std::uint8_t> levels = BidiLevels(content, paragraph.baseLevel);
            const std::vector<hb_script_t> scripts = ResolveScripts(content);
            const std::vector<bool> breaks = BreakOpportunities(content, languageName);
            std::vector<int> faces(content.size());
            int previous = -1;
            for (std::size_t i = 0; i < content.size(); ++i) {
                const bool neutral = IsNeutralScript(hb_unicode_script(hb_unicode_funcs_get_default(), content[i]));
                // Spaces, digits and marks pass on the face of the character before them, so they
                // can stay in one run with it; letters pass -1.
                int face = fonts.FaceFor(chain, content[i], neutral ? previous : -1);
                if (face < 0) {
                    ++out.missingCharacters;
                    face = previous >= 0 ? previous : out.primaryFace;  // shows the face's "missing" glyph
                }
                faces[i] = previous = face;
                out.levels[start + i] = levels[i];
                out.breakBefore[start + i] = breaks[i];
            }
            for (std::size_t i = 0; i < content.size();) {
                // In an Arabic sentence, digits have a higher bidi level than the letters and so
                // get a run of their own, even though they share the script.
                std::size_t j = i + 1;
                while (j < content.size() && levels[j] == levels[i] && scripts[j] == scripts[i] && faces[j] == faces[i]) ++j;
                ShapedRun run{start + i, start + j, faces[i], levels[i], {}};
                ShapeRun(buffer, content, start, scripts[i], language, run);
                // A cluster's whole advance goes to its first character: for an "fi" ligature the
                // "f" holds the full width and the "i" stays 0. Sums over characters thus still
                // give the right width.
                for (const ShapedGlyph& g : run.glyphs) out.advances[g.cluster] += g.advance;
                if (std::find(facesUsed.begin(), facesUsed.end(), run.face) == facesUsed.end()) facesUsed.push_back(run.face);
                paragraph.runs.push_back(std::move(run));
                i = j;
            }
        }
        out.paragraphs.push_back(std::move(paragraph));
        if (end >= text.size()) break;
        start = end + 1;
    }
    hb_buffer_destroy(buffer);

    // Without any shaped run the primary face stands in, so an empty text still has a line height.
    if (facesUsed.empty()) facesUsed.push_back(out.primaryFace);
    out.metrics = fonts.Metrics(facesUsed.front());
    for (int face : facesUsed) {
        const FaceMetrics& m = fonts.Metrics(face);
        out.metrics.ascender = std::max(out.metrics.ascender, m.ascender);
        // Descenders are negative, so the deepest one is the minimum.
        out.metrics.descender = std::min(out.metrics.descender, m.descender);
        out.metrics.lineGap = std::max(out.metrics.lineGap, m.lineGap);
    }
    return out;
}

} // namespace engine::text
