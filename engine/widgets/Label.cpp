/*
 * Turns a label's text into glyph quads in two cached steps. Shaped redoes the shaping when text,
 * font or mark-up setting changes, and LayoutFor redoes the line layout when the box, scale,
 * options or glyph atlas change. Emit draws from that layout, while PreferredHeight measures the
 * shaped text without replacing the stored layout.
 */
#include "engine/widgets/Graphics.h"

#include <glm/common.hpp>

#include <cmath>

#include "engine/widgets/WidgetParams.h"

namespace engine {

void Graphic::ConfigureGraphic(Params& p) {
    ReadColor(p, "color", color);
    p.ReadOptional("raycastTarget", raycastTarget);
}

void Label::Configure(Params& p) {
    ConfigureGraphic(p);
    p.ReadOptional("text", text);
    p.ReadOptional("font", font);
    p.ReadOptional("fontSize", fontSize);
    ReadAlignment(p, "alignment", alignment);
    p.ReadOptional("wrap", wrap);
    p.ReadOptional("bestFit", bestFit);
    p.ReadOptional("minFontSize", minFontSize);
    p.ReadOptional("oneLineShrink", oneLineShrink);
    p.ReadOptional("lineSpacing", lineSpacing);
    p.ReadOptional("richText", richText);
}

const text::ShapedText& Label::Shaped() {
    // The fields are public and written directly, so changes are found by comparing with the
    // copies used last time.
    if (!shapedValid_ || shapedText_ != text || shapedFont_ != font || shapedRich_ != richText) {
        shaped_ = text::ShapeText(text, font, richText);
        shapedText_ = text;
        shapedFont_ = font;
        shapedRich_ = richText;
        shapedValid_ = true;
        // The layout key holds nothing of the text itself, so it is reset whenever the text is
        // shaped anew.
        layoutKey_ = {};
    }
    return shaped_;
}

namespace {

text::LayoutOptions OptionsOf(const Label& label, float scale, bool mirrored) {
    text::LayoutOptions o;
    o.pixelSize = label.fontSize * scale;
    o.minPixelSize = label.minFontSize * scale;
    o.lineSpacing = label.lineSpacing;
    o.wrap = label.wrap;
    o.bestFit = label.bestFit;
    o.oneLineShrink = label.oneLineShrink;
    o.alignFrom = mirrored ? text::AlignFrom::RightEdge : text::AlignFrom::LeftEdge;
    const glm::vec2 f = AlignmentFraction(label.alignment);
    // The fractions are sorted into thirds around 0.25 and 0.75; vertically they grow upwards, so
    // a high value means top.
    o.horizontal = f.x < 0.25f ? text::HorizontalAlign::Left : f.x > 0.75f ? text::HorizontalAlign::Right : text::HorizontalAlign::Center;
    o.vertical = f.y > 0.75f ? text::VerticalAlign::Top : f.y < 0.25f ? text::VerticalAlign::Bottom : text::VerticalAlign::Middle;
    return o;
}

} // namespace

const text::TextLayout& Label::LayoutFor(glm::vec2 box, float scale, bool mirrored) {
    const text::ShapedText& shaped = Shaped();
    const text::LayoutOptions options = OptionsOf(*this, scale, mirrored);
    // Rounding to whole pixels keeps tiny size changes from causing a new layout: 150.3 and 150.1
    // both give 150.
    const glm::vec2 pixels = glm::round(box * scale);
    const LayoutKey key{pixels, std::round(options.pixelSize), std::round(options.minPixelSize), lineSpacing, oneLineShrink, alignment, wrap, bestFit,
                        mirrored, text::Atlas().generation()};
    if (!(key == layoutKey_)) {
        layout_ = text::LayoutText(shaped, options, pixels);
        layoutKey_ = key;
        // Stores the generation the layout itself reports, since the one in `key` was read before
        // LayoutText ran.
        layoutKey_.atlasGeneration = layout_.atlasGeneration;
        layoutScale_ = scale;
    }
    return layout_;
}

float Label::PreferredHeight(float width, float scale) {
    // Width goes in as pixels and the height comes back in canvas units: at scale 2, a width of
    // 100 is measured at 200 pixels and a height of 60 pixels returns 30.
    return text::MeasureText(Shaped(), OptionsOf(*this, scale, false), std::round(width * scale)).y / scale;
}

void Label::Emit(UiDrawList& list, const WidgetFrame& frame) {
    const text::TextLayout& laid = LayoutFor(frame.rect.size(), frame.scale, frame.mirrored);
    if (laid.quads.empty()) return;
    const Bitmap& atlas = text::Atlas().bitmap();
    // Glyph quads are in screen pixels from the rectangle's corner; where the widget is only
    // moved (not turned or scaled beyond the canvas), the corner is put on a whole pixel so
    // glyphs land on the pixel grid they were rasterised for.
    const Affine2 toBox = frame.toScreen * Affine2::Translation(frame.rect.min) * Affine2::Scale(glm::vec2(1 / frame.scale));
    Affine2 place = toBox;
    const bool snapped = std::abs(toBox.x.x - 1) < 1e-4f && std::abs(toBox.y.y - 1) < 1e-4f && toBox.x.y == 0 && toBox.y.x == 0;
    // Rebuilding the transform as a pure translation also drops the small scale error the test
    // lets through.
    if (snapped) place = Affine2::Translation(glm::round(toBox.origin));
    for (const text::GlyphQuad& q : laid.quads) {
        const glm::vec2 corners[4] = {place.Apply(q.min), place.Apply({q.max.x, q.min.y}), place.Apply(q.max), place.Apply({q.min.x, q.max.y})};
        // The quad's lower edge takes uvMax.y because positions grow upwards while bitmap rows run
        // downwards.
        const glm::vec2 uvs[4] = {{q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}, q.uvMin};
        const glm::vec4 c = text::TextLayout::ColorOf(q, color) * frame.tint;
        const glm::vec4 colors[4] = {c, c, c, c};
        list.AddQuad(atlas, corners, uvs, colors);
    }
}

} // namespace engine
