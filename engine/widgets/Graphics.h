#pragma once
// The widgets that draw: labels and images. Game code sets their fields; the canvas lays them
// out and asks them for their triangles each frame it draws. Headless runs do the same, so
// tests can read what the player would see.
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/text/TextLayout.h"
#include "engine/widgets/DrawList.h"
#include "engine/widgets/Geometry.h"

namespace engine {

// Where a widget is drawn this frame, as the canvas worked it out.
struct WidgetFrame {
    Rect rect;              // its rectangle in its own space (reference pixels)
    Affine2 toScreen;       // own space to screen pixels
    float scale = 1;        // screen pixels per reference pixel of the canvas
    glm::vec4 tint{1};      // colour factor of the looks around it (pressed, disabled, fades)
    bool mirrored = false;  // laid out right to left (LayoutDirection.h)
};

class Graphic : public Component {
public:
    glm::vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;  // takes pointer presses (for the widget it belongs to)

    virtual void Emit(UiDrawList& list, const WidgetFrame& frame) = 0;

protected:
    void ConfigureGraphic(Params& p);
};

class Label : public Graphic {
public:
    std::string text;            // may carry colour mark-up and line breaks
    std::string font = "B";      // font list: "A" titles and captions, "B" running text, optionally "/language"
    float fontSize = 24;         // reference pixels
    Alignment alignment = Alignment::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;        // shrink (down to minFontSize) until the text fits the rectangle
    float minFontSize = 10;
    float oneLineShrink = 0.75f; // best fit shrinks this far to keep a caption on one line
    float lineSpacing = 1;
    bool richText = true;        // colour mark-up is read (typed text turns it off)

    Label() { raycastTarget = false; }
    void Configure(Params& p) override;
    void Emit(UiDrawList& list, const WidgetFrame& frame) override;

    // The text set into a box of this size (reference pixels) at this screen scale, aligned
    // for a right-to-left interface when `mirrored`; the last result is kept and reused while
    // nothing changes.
    const text::TextLayout& LayoutFor(glm::vec2 box, float scale, bool mirrored = false);
    // The last layout drawn (screen pixels, origin at the rectangle's bottom left).
    const text::TextLayout& layout() const { return layout_; }
    // The size shown after best fit, in reference pixels.
    float shownFontSize() const { return layoutScale_ > 0 ? layout_.pixelSize / layoutScale_ : fontSize; }
    // The height the text needs at this width (reference pixels), for layout groups.
    float PreferredHeight(float width, float scale);

private:
    const text::ShapedText& Shaped();
    std::string shapedText_, shapedFont_;
    bool shapedRich_ = true, shapedValid_ = false;
    text::ShapedText shaped_;
    struct LayoutKey {
        glm::vec2 box{-1};
        float pixelSize = 0, minPixelSize = 0, lineSpacing = 0, oneLineShrink = 0;
        Alignment alignment = Alignment::MiddleCenter;
        bool wrap = false, bestFit = false, mirrored = false;
        std::uint64_t atlasGeneration = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey layoutKey_;
    text::TextLayout layout_;
    float layoutScale_ = 0;
};

class Image : public Graphic {
public:
    enum class Fill { None, Horizontal, Radial };
    std::string sprite;          // a name in the sprite library; empty draws a plain quad
    Fill fill = Fill::None;
    float fillAmount = 1;        // 0..1 of the image shown
    bool fillFromRight = false;  // horizontal fills grow from the right edge
    bool fillClockwise = true;   // radial fills sweep clockwise ...
    float fillStartAngle = 90;   // ... from this direction (degrees; 90 is straight up)
    bool preserveAspect = false; // keeps the sprite's shape inside the rectangle
    bool pointing = false;       // it points (an arrow): turned round in a right-to-left layout

    void Configure(Params& p) override;
    void Emit(UiDrawList& list, const WidgetFrame& frame) override;
};

} // namespace engine
