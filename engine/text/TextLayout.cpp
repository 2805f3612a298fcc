/*
 * Sets shaped text into a box in three stages: choose the size, break the paragraphs into lines,
 * then place the glyphs. Best fit repeats the line breaking at trial sizes, and the chosen size is
 * broken once more for the final layout. Emit then orders each line's clusters visually, aligns
 * them and writes quads, carets and bounds. LineRange and Group hold pointers into the ShapedText,
 * which must stay alive and unchanged while they are in use. MeasureText runs the same line
 * breaking without touching the atlas.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/text/LineBreaks.h"

namespace engine::text {
namespace {

struct LineRange {
    // The end is exclusive and takes in the spaces the line was broken after.
    std::size_t start = 0, end = 0;
    const ShapedParagraph* paragraph = nullptr;
};

struct Breaking {
    std::vector<LineRange> lines;
    bool overflow = false;  // a line wider than the box, or a word cut in its middle
};

// Greedy line breaking of one paragraph at `px`: each line takes as much as fits, ending at
// the last break opportunity; a word wider than the box alone is cut where it overflows.
void BreakParagraph(const ShapedText& s, const ShapedParagraph& p, float px, float width, bool wrap, Breaking& out) {
    const std::u32string& text = s.styled.text;
    std::size_t lineStart = p.start;
    // The body runs at least once, so an empty paragraph still gets a line and takes up height.
    do {
        float advance = 0, visible = 0;  // visible: without trailing spaces
        std::size_t lastBreak = 0, end = p.end;
        for (std::size_t i = lineStart; i < p.end; ++i) {
            // The break is noted before this character's width is added, so a character that
            // overflows can itself start the next line. Zero stands for no break found, which
            // works because a break has to lie beyond lineStart.
            if (i > lineStart && s.breakBefore[i]) lastBreak = i;
            advance += s.advances[i] * px;
            // Spaces count once something visible follows them, so those at the end of a line may
            // hang over the edge without forcing a break.
            if (!IsBreakingSpace(text[i])) visible = advance;
            // The small margin absorbs float error. The first character is accepted at any width,
            // so each line takes at least one and the loop moves on even in a very narrow box.
            if (visible <= width + 0.01f || i == lineStart) continue;
            // Without wrapping the line still runs to the paragraph's end; the scan stops because
            // the overflow flag is all it can add.
            if (!wrap) {
                out.overflow = true;
                break;
            }
            // With a width of 50 and 10 per character, "aaa bbb" overflows at index 5; the break
            // before index 4 makes the lines [0,4) and [4,7).
            if (lastBreak > lineStart) {
                end = lastBreak;
            } else {
                // The cut moves back while it would part a mark from its base, but leaves at least
                // one character on the line.
                end = i;
                while (end > lineStart + 1 && IsMark(text[end])) --end;
                out.overflow = true;
            }
            break;
        }
        out.lines.push_back({lineStart, end, &p});
        lineStart = end;
    } while (lineStart < p.end);
}

Breaking BreakLines(const ShapedText& s, float px, float width, bool wrap) {
    Breaking out;
    for (const ShapedParagraph& p : s.paragraphs) BreakParagraph(s, p, px, width, wrap, out);
    return out;
}

float LineHeight(const ShapedText& s, float px, float spacing) { return s.metrics.height() * px * spacing; }
float TextHeight(const ShapedText& s, float px, float spacing, std::size_t lines) {
    // The first line takes ascender to descender and each further one adds a line height; testing
    // for zero lines keeps the unsigned subtraction from wrapping.
    return (s.metrics.ascender - s.metrics.descender) * px + static_cast<float>(lines ? lines - 1 : 0) * LineHeight(s, px, spacing);
}

bool Fits(const ShapedText& s, const LayoutOptions& o, float px, glm::vec2 box) {
    const Breaking b = BreakLines(s, px, box.x, o.wrap);
    // The height may exceed the box by up to half a pixel.
    return !b.overflow && TextHeight(s, px, o.lineSpacing, b.lines.size()) <= box.y + 0.5f;
}

// The largest whole size from `smallest` to `largest` at which the text fits (`smallest` when
// none does), found by halving the range.
float LargestFit(const ShapedText& s, const LayoutOptions& o, float smallest, float largest, glm::vec2 box) {
    // The full size is tried first, so a text that already fits needs one pass.
    if (Fits(s, o, largest, box)) return largest;
    // The lower bound is kept within 1 and largest, so a minimum above the wanted size does not
    // enlarge the text. The upper bound leaves out largest, which has just failed. For 10 to 24
    // the search covers 10..23 and tries 16 first, then 20 if 16 fits or 12 if it does not.
    int lo = static_cast<int>(std::clamp(std::round(smallest), 1.0f, largest)), hi = static_cast<int>(largest) - 1;
    int best = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (Fits(s, o, static_cast<float>(mid), box)) best = mid, lo = mid + 1;
        else hi = mid - 1;
    }
    return static_cast<float>(best);
}

// The glyphs of one cluster (a character, or a ligature or base with its marks).
struct Group {
    std::size_t cluster = 0, end = 0;  // characters shown
    std::uint8_t level = 0;
    // Points into the run's glyph array, where the glyphs of a cluster lie next to each other.
    const ShapedGlyph* glyphs = nullptr;
    std::size_t count = 0;
    float width = 0;                   // per pixel of size
    bool trailingSpace = false;
};

// One line's clusters in visual order: collected in logical order, trailing spaces put at
// the paragraph's level, then the bidi reordering (reverse every stretch at or above each
// level, from the highest level down to the lowest odd one).
std::vector<Group> VisualGroups(const ShapedText& s, const LineRange& line) {
    std::vector<Group> groups;
    for (const ShapedRun& run : line.paragraph->runs) {
        // A run can span several lines, so runs outside the line are skipped here and single
        // clusters are filtered below.
        if (run.end <= line.start || run.start >= line.end) continue;
        const std::size_t first = groups.size();
        for (std::size_t g = 0; g < run.glyphs.size();) {
            const ShapedGlyph& glyph = run.glyphs[g];
            std::size_t n = 1;
            while (g + n < run.glyphs.size() && run.glyphs[g + n].cluster == glyph.cluster) ++n;
            if (glyph.cluster >= line.start && glyph.cluster < line.end) {
                Group group{glyph.cluster, 0, s.levels[glyph.cluster], &glyph, n, 0, false};
                for (std::size_t k = 0; k < n; ++k) group.width += run.glyphs[g + k].advance;
                groups.push_back(group);
            }
            g += n;
        }
        // The shaper gives right-to-left runs in visual order, last character first. Turning this
        // run's groups around restores logical order, which the end positions below and the later
        // reordering need; glyphs within a group keep their drawing order.
        if (run.level % 2) std::reverse(groups.begin() + static_cast<std::ptrdiff_t>(first), groups.end());
        // A cluster ends where the next one starts: an "fi" ligature at 4 followed by a cluster at
        // 6 covers two characters. The last one ends with the run or the line, whichever comes
        // first.
        for (std::size_t k = first; k < groups.size(); ++k)
            groups[k].end = k + 1 < groups.size() ? groups[k + 1].cluster : std::min(run.end, line.end);
    }
    // Walks back from the line's end to the first cluster that is not all spaces. At the
    // paragraph's level, these spaces land at the outer end of the line and not beside an embedded
    // word of the other direction.
    for (std::size_t k = groups.size(); k-- > 0;) {
        bool spaces = true;
        for (std::size_t c = groups[k].cluster; c < groups[k].end; ++c) spaces = spaces && IsBreakingSpace(s.styled.text[c]);
        if (!spaces) break;
        groups[k].trailingSpace = true;
        groups[k].level = line.paragraph->baseLevel;
    }
    // 255 means no odd level was seen, which keeps the loop below from running for pure
    // left-to-right lines.
    std::uint8_t highest = 0, lowestOdd = 255;
    for (const Group& g : groups) {
        highest = std::max(highest, g.level);
        if (g.level % 2) lowestOdd = std::min(lowestOdd, g.level);
    }
    // For levels 0 1 1 2 2 1 over "A b c 1 2 d", level 2 gives "A b c 2 1 d" and level 1 then
    // gives "A d 1 2 c b": the digits are turned twice and read forwards again.
    for (int level = highest; level >= lowestOdd && level > 0; --level)
        for (std::size_t i = 0; i < groups.size();) {
            if (groups[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < groups.size() && groups[j].level >= level) ++j;
            std::reverse(groups.begin() + static_cast<std::ptrdiff_t>(i), groups.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    return groups;
}

HorizontalAlign Mirrored(HorizontalAlign a, bool mirror) {
    if (!mirror || a == HorizontalAlign::Center) return a;
    return a == HorizontalAlign::Left ? HorizontalAlign::Right : HorizontalAlign::Left;
}

void Emit(const ShapedText& s, const LayoutOptions& o, float px, glm::vec2 box, const Breaking& breaking, GlyphAtlas& atlas,
          TextLayout& out) {
    // LayoutText may call this twice for one layout, so the results of an earlier pass are dropped
    // first.
    out.quads.clear();
    out.lines.clear();
    const float lineHeight = LineHeight(s, px, o.lineSpacing);
    const float ascent = s.metrics.ascender * px;
    const float textHeight = TextHeight(s, px, o.lineSpacing, breaking.lines.size());
    // With y up, a box 100 high, text 40 high and an ascent of 30, the first baseline is at 70 for
    // top, 40 for middle and 10 for bottom.
    float firstBaseline = box.y - ascent;
    if (o.vertical == VerticalAlign::Middle) firstBaseline = (box.y + textHeight) * 0.5f - ascent;
    if (o.vertical == VerticalAlign::Bottom) firstBaseline = textHeight - ascent;
    const int pixelSize = static_cast<int>(px);
    // There is one caret more than there are characters, for the end of the text. The value set
    // here stands until a line overwrites it.
    out.carets.assign(s.styled.text.size() + 1, glm::vec2(0, std::round(firstBaseline)));
    bool anyLine = false;

    for (std::size_t index = 0; index < breaking.lines.size(); ++index) {
        const LineRange& range = breaking.lines[index];
        const bool rtl = range.paragraph->baseLevel % 2;
        // Each baseline is rounded from the exact position, so rounding errors do not add up over
        // many lines.
        const float baseline = std::round(firstBaseline - static_cast<float>(index) * lineHeight);
        const std::vector<Group> groups = VisualGroups(s, range);
        float visible = 0, trailing = 0;
        // Trailing spaces are summed apart because alignment uses the visible width; otherwise a
        // wrapped, centred line would sit off centre.
        for (const Group& g : groups) (g.trailingSpace ? trailing : visible) += g.width * px;
        float start = 0;
        // ParagraphStart mirrors in right-to-left paragraphs, RightEdge mirrors in all of them and
        // LeftEdge in none.
        const bool mirrorAlignment = o.alignFrom == AlignFrom::ParagraphStart ? rtl : o.alignFrom == AlignFrom::RightEdge;
        switch (Mirrored(o.horizontal, mirrorAlignment)) {
            case HorizontalAlign::Left: start = 0; break;
            case HorizontalAlign::Center: start = (box.x - visible) * 0.5f; break;
            case HorizontalAlign::Right: start = box.x - visible; break;
        }
        start = std::round(start);
        // Trailing spaces sit at the visual end of the line, on the left in right-to-left text.
        float pen = rtl ? start - trailing : start;
        const Group* logicalLast = nullptr;
        float logicalLastX = start;
        for (const Group& g : groups) {
            const float width = g.width * px;
            const bool groupRtl = g.level % 2;
            // At least 1, so the division below is never by zero.
            const std::size_t chars = std::max<std::size_t>(1, g.end - g.cluster);
            for (std::size_t c = g.cluster; c < g.end; ++c) {
                // A cluster of several characters shares its width evenly among their carets: two
                // characters over 12 pixels put them at 0 and 6 from the left, or at 12 and 6 when
                // the group reads right to left.
                const float along = width * static_cast<float>(c - g.cluster) / static_cast<float>(chars);
                out.carets[c] = {groupRtl ? pen + width - along : pen + along, baseline};
            }
            // The logically last cluster can stand anywhere in visual order, so it is tracked with
            // its left edge for the end caret.
            if (!logicalLast || g.cluster > logicalLast->cluster) logicalLast = &g, logicalLastX = pen;
            float x = pen;
            for (std::size_t k = 0; k < g.count; ++k) {
                const ShapedGlyph& glyph = g.glyphs[k];
                const AtlasGlyph& a = atlas.Get(glyph.face, glyph.id, pixelSize);
                // Glyphs without pixels, such as spaces, give no quad but still move the pen.
                if (a.width > 0) {
                    GlyphQuad q;
                    // The pen position is rounded before the bitmap's own offset is added. The
                    // bitmap's top is measured upwards from the baseline, so subtracting its
                    // height gives the lower edge.
                    q.min = {std::round(x + glyph.offsetX * px) + static_cast<float>(a.left),
                             std::round(baseline + glyph.offsetY * px) + static_cast<float>(a.top - a.height)};
                    q.max = q.min + glm::vec2(a.width, a.height);
                    // Texel rows run down while box coordinates run up, so uvMin.y belongs to the
                    // quad's upper edge, max.y.
                    q.uvMin = {a.x, a.y};
                    q.uvMax = {a.x + a.width, a.y + a.height};
                    // The colour is looked up by the cluster's first character, so a ligature
                    // across a colour change takes a single colour.
                    if (const auto color = s.styled.ColorAt(glyph.cluster)) q.color = *color, q.marked = true;
                    q.glyph = glyph.id;
                    q.face = glyph.face;
                    q.cluster = glyph.cluster;
                    out.quads.push_back(q);
                }
                x += glyph.advance * px;
            }
            pen += width;
        }
        // Where a paragraph wraps, the position between two lines belongs to the first character
        // of the next line, so the end caret is set on the paragraph's last line.
        if (range.end == range.paragraph->end) {
            // An empty line has its caret at the aligned start, which is the middle of the box
            // when centred.
            float endX = start;
            if (logicalLast)
                endX = logicalLast->level % 2 ? logicalLastX : logicalLastX + logicalLast->width * px;
            out.carets[range.end] = {endX, baseline};
        }
        out.lines.push_back({range.start, range.end, baseline, start, start + visible, rtl});
        const glm::vec2 lo{start, baseline + s.metrics.descender * px}, hi{start + visible, baseline + ascent};
        // The first line sets the bounds outright; merging with the initial zeros would pull in
        // the box's origin.
        out.boundsMin = anyLine ? glm::min(out.boundsMin, lo) : lo;
        out.boundsMax = anyLine ? glm::max(out.boundsMax, hi) : hi;
        anyLine = true;
    }
}

} // namespace

TextLayout LayoutText(const ShapedText& shaped, const LayoutOptions& options, glm::vec2 box, GlyphAtlas& atlas) {
    TextLayout out;
    // Whole sizes of at least 1 keep the atlas size, which is an integer, equal to the size used
    // for positions.
    float px = std::max(1.0f, std::round(options.pixelSize));
    if (shaped.primaryFace < 0) {
        // Without a face there are no lines or quads, but each character and the end still have a
        // caret entry.
        out.carets.assign(shaped.styled.text.size() + 1, glm::vec2(0));
        out.pixelSize = px;
        return out;
    }
    LayoutOptions o = options;
    if (o.bestFit) {
        LayoutOptions oneLine = o;
        oneLine.wrap = false;
        // At 24 pixels with a share of 0.75 and a minimum of 10, one line may shrink to 18; the
        // outer minimum keeps this from exceeding the wanted size.
        const float smallestOneLine = std::min(px, std::max(std::round(o.minPixelSize), std::ceil(px * o.oneLineShrink)));
        // If even the smallest permitted one-line size does not fit, no larger one is tried and
        // wrapping stays on with the full range down to minPixelSize.
        if (o.wrap && Fits(shaped, oneLine, smallestOneLine, box)) {
            o.wrap = false;
            px = LargestFit(shaped, o, smallestOneLine, px, box);
        } else {
            px = LargestFit(shaped, o, o.minPixelSize, px, box);
        }
    }
    const Breaking breaking = BreakLines(shaped, px, box.x, o.wrap);
    out.pixelSize = px;
    out.ascender = shaped.metrics.ascender * px;
    out.descender = shaped.metrics.descender * px;
    out.fits = !breaking.overflow && TextHeight(shaped, px, o.lineSpacing, breaking.lines.size()) <= box.y + 0.5f;
    // A full atlas is cleared while glyphs are placed; the quads placed before then point
    // at the old contents, so the text is set once more into the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint64_t generation = atlas.generation();
        Emit(shaped, o, px, box, breaking, atlas, out);
        out.atlasGeneration = atlas.generation();
        if (generation == out.atlasGeneration) break;
    }
    return out;
}

glm::vec2 MeasureText(const ShapedText& shaped, const LayoutOptions& options, float width) {
    const float px = std::max(1.0f, std::round(options.pixelSize));
    if (shaped.primaryFace < 0) return glm::vec2(0);
    const Breaking breaking = BreakLines(shaped, px, width, options.wrap);
    float widest = 0;
    for (const LineRange& line : breaking.lines) {
        float advance = 0, visible = 0;
        // Adds up advances as the line breaking does, leaving out trailing spaces, so the widest
        // line agrees with the width it was broken to.
        for (std::size_t i = line.start; i < line.end; ++i) {
            advance += shaped.advances[i] * px;
            if (!IsBreakingSpace(shaped.styled.text[i])) visible = advance;
        }
        widest = std::max(widest, visible);
    }
    return {widest, TextHeight(shaped, px, options.lineSpacing, breaking.lines.size())};
}

TextLayout LayoutText(std::string_view utf8, std::string_view fontList, const LayoutOptions& options, glm::vec2 box) {
    // The shaped text is a temporary that lives until the call returns, which is enough because
    // the resulting layout keeps no pointers into it.
    return LayoutText(ShapeText(utf8, fontList), options, box);
}

} // namespace engine::text
