// What the canvas draws: image fills, sliced panels with their shadows, gradients, text in
// screen pixels at any screen size, and few batches.
#include <glm/common.hpp>

#include <algorithm>
#include <vector>

#include "engine/text/GlyphAtlas.h"
#include "engine/widgets/AutoScaleUILabel.h"
#include "tests/support/LogCapture.h"
#include "tests/engine/widgets/WidgetFixture.h"

namespace {

using widgettest::WidgetTest;

class DrawingTest : public WidgetTest {
protected:
    // Bounds of what an object drew, in screen pixels.
    engine::Rect DrawnBounds(const engine::GameObject& o, engine::DrawnWidget::Kind kind) {
        // The widget pointers point into this list, so it must outlive the loop; the bounds are
        // returned as a copy.
        const engine::UiDrawList list = Draw();
        for (const engine::DrawnWidget* w : list.WidgetsOf(o))
            if (w->kind == kind) return w->bounds;
        // An object that drew nothing of this kind gives the empty rectangle, which is what the
        // case with amount 0 expects.
        return {};
    }
};

TEST_F(DrawingTest, FillsCutHorizontallyAndSweepRadially) {
    engine::GameObject* o = Add("Timer", nullptr, {0, 0}, {240, 400}, {200, 100});  // 140..340 x 350..450
    auto* image = o->AddComponent<engine::Image>();
    struct Case {
        engine::Image::Fill fill;
        float amount;
        bool fromRight, clockwise;
        engine::Rect bounds;  // empty: nothing drawn
    };
    // y grows upwards, so the top right quarter is 240..340 x 400..450. Horizontal fills cut by
    // width: 0.25 of 200 is 50, and from the right that leaves 290..340. Fill::None ignores its
    // amount, so 0.3 still draws the whole image.
    const Case cases[] = {
        {engine::Image::Fill::None, 0.3f, false, true, {{140, 350}, {340, 450}}},
        {engine::Image::Fill::Horizontal, 0.5f, false, true, {{140, 350}, {240, 450}}},
        {engine::Image::Fill::Horizontal, 0.25f, true, true, {{290, 350}, {340, 450}}},
        {engine::Image::Fill::Horizontal, 0, false, true, {}},
        {engine::Image::Fill::Radial, 0.25f, false, true, {{240, 400}, {340, 450}}},   // from the top, clockwise: top right
        {engine::Image::Fill::Radial, 0.25f, false, false, {{140, 400}, {240, 450}}},  // anticlockwise: top left
        {engine::Image::Fill::Radial, 0.5f, false, true, {{240, 350}, {340, 450}}},
        {engine::Image::Fill::Radial, 1, false, true, {{140, 350}, {340, 450}}},
    };
    for (const Case& c : cases) {
        image->fill = c.fill;
        image->fillAmount = c.amount;
        image->fillFromRight = c.fromRight;
        image->fillClockwise = c.clockwise;
        const engine::Rect b = DrawnBounds(*o, engine::DrawnWidget::Kind::Image);
        const std::string name = "fill " + std::to_string(static_cast<int>(c.fill)) + " amount " + std::to_string(c.amount);
        EXPECT_NEAR(b.min.x, c.bounds.min.x, 0.01f) << name;
        EXPECT_NEAR(b.min.y, c.bounds.min.y, 0.01f) << name;
        EXPECT_NEAR(b.max.x, c.bounds.max.x, 0.01f) << name;
        EXPECT_NEAR(b.max.y, c.bounds.max.y, 0.01f) << name;
    }
    // A radial fill's area grows with the amount: a third of the way round covers a third.
    image->fill = engine::Image::Fill::Radial;
    // A slice of a rectangle is not in proportion to its angle: 120 degrees of a 200 x 100 one,
    // measured from the top, cover about 7835, while a third of the area is 6667. The bounds
    // below, 5000 and 8400, admit both.
    image->fillAmount = 1 / 3.0f;
    const engine::UiDrawList list = Draw();
    float area = 0;
    // Sums the triangles of the whole list, which holds nothing but this image. Half the cross
    // product of two sides is a triangle's area, and abs makes the winding irrelevant. Overlapping
    // triangles would count twice.
    for (std::size_t i = 0; i + 2 < list.indices().size(); i += 3) {
        const glm::vec2 a = list.vertices()[list.indices()[i]].position, b = list.vertices()[list.indices()[i + 1]].position,
                        c = list.vertices()[list.indices()[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_GT(area, 200 * 100 * 0.25f);
    EXPECT_LT(area, 200 * 100 * 0.42f);
}

TEST_F(DrawingTest, PanelsAreSlicedAndCastASoftShadowBelow) {
    engine::GameObject* panel = Add("Dialog", nullptr, {0, 0}, {240, 400}, {400, 300});
    panel->AddComponent<engine::PanelShadow>();
    panel->AddComponent<engine::Image>()->sprite = "ui/panel";
    engine::UiDrawList list = Draw();
    const auto widgets = list.WidgetsOf(*panel);
    // One object yields two widgets, its shadow and its image, although both come from components
    // of the same panel.
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_EQ(widgets[0]->kind, engine::DrawnWidget::Kind::Shadow) << "the shadow is drawn first, under the panel";
    // The slices share no vertices: each has its own four, 36 in all.
    EXPECT_EQ(widgets[1]->vertexCount, 9u * 4) << "nine slices";
    const engine::Rect shadow = widgets[0]->bounds, body = widgets[1]->bounds;
    // Smaller y is lower on the screen, so the shadow's bottom edge must lie more than 20 pixels
    // under the panel's.
    EXPECT_LT(shadow.min.y, body.min.y - 20) << "it reaches further down";
    EXPECT_LT(shadow.center().y, body.center().y);
    // Corners keep their size: the corner slice of a 400 x 300 panel is the sprite's border.
    const engine::UiVertex* v = &list.vertices()[widgets[1]->firstVertex];
    // Vertices 0 and 2 of a quad are opposite corners, so their difference in x is the width of
    // the first slice, a corner.
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 24.5f, 0.01f);

    // A panel smaller than its corners shrinks them together instead of folding over.
    panel->GetComponent<engine::RectTransform>()->sizeDelta = {30, 30};
    // Replacing the list leaves the earlier widget and vertex pointers dangling, so the widgets
    // are looked up again below.
    list = Draw();
    const engine::Rect small = list.WidgetsOf(*panel).at(1)->bounds;
    EXPECT_NEAR(small.size().x, 30, 0.01f);
}

// An opaque panel hides part of its shadow, which is then not drawn; every pixel left out must
// lie where the panel is solid (inside its soft edge and its rounded corners), whatever the
// shadow's shift and spread, and a see-through panel keeps its whole shadow.
TEST_F(DrawingTest, AShadowLeavesOutOnlyWhatItsOpaquePanelCovers) {
    engine::GameObject* panel = Add("Row", nullptr, {0, 0}, {240, 400}, {400, 120});
    auto* shadow = panel->AddComponent<engine::PanelShadow>();
    auto* image = panel->AddComponent<engine::Image>();
    struct Case {
        const char* sprite;
        float corner;  // the shape's corner radius, reference pixels
        glm::vec2 offset;
        float spread, alpha;
        float mostDrawn;  // the largest share of the shadow's rectangle that is drawn
    };
    // The last column caps the drawn share: 0.55 means that at least 45 percent of the shadow's
    // rectangle must be left out. A larger shift or spread bares more shadow, so those cases have
    // a higher cap.
    const Case cases[] = {
        {"ui/panel", 24, {0, -4}, 0, 1, 0.55f},  {"ui/panel", 24, {0, -3}, 0, 1, 0.55f},
        {"ui/panel", 24, {6, -10}, 0, 1, 0.75f}, {"ui/panel", 24, {0, 0}, 12, 1, 0.75f},
        {"ui/button", 16, {0, -4}, 0, 1, 0.6f},  {"ui/panel", 24, {0, -4}, 0, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.sprite) + " offset " + std::to_string(c.offset.x) + "," +
                                 std::to_string(c.offset.y) + " spread " + std::to_string(c.spread) + " alpha " +
                                 std::to_string(c.alpha);
        image->sprite = c.sprite;
        image->color.a = c.alpha;
        shadow->offset = c.offset;
        shadow->spread = c.spread;
        const engine::UiDrawList list = Draw();
        const auto widgets = list.WidgetsOf(*panel);
        ASSERT_EQ(widgets.size(), 2u) << name;
        const engine::Rect whole = widgets[0]->bounds, body = widgets[1]->bounds;
        // The panel is 400 reference pixels wide, so this is the number of screen pixels to one
        // reference pixel.
        const float scale = body.size().x / 400;
        std::vector<engine::Rect> quads;
        for (std::uint32_t q = 0; q < widgets[0]->vertexCount / 4; ++q) {
            // Starts inside out, so that the first vertex sets both corners. The box stands for
            // the quad itself only while the shadow's quads are upright rectangles.
            engine::Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
            for (int k = 0; k < 4; ++k) {
                const glm::vec2 p = list.vertices()[widgets[0]->firstVertex + q * 4 + k].position;
                r.min = glm::min(r.min, p);
                r.max = glm::max(r.max, p);
            }
            quads.push_back(r);
        }
        // The soft edge is taken as one reference pixel wide all round.
        const float radius = c.corner * scale, edge = 1 * scale;
        // Clamping gives the nearest point of the panel shrunk by the radius, which in a corner is
        // the centre of its arc. With radius 24 and edge 1, a point 10 in from both sides is 19.8
        // from (24, 24), within 23, and so solid; one 2 in from both is 31.1 away and is not.
        const auto solid = [&](glm::vec2 p) {
            if (p.x < body.min.x + edge || p.x > body.max.x - edge || p.y < body.min.y + edge || p.y > body.max.y - edge) return false;
            const glm::vec2 centre = glm::clamp(p, body.min + radius, body.max - radius);
            return glm::length(p - centre) <= radius - edge;
        };
        int drawn = 0, total = 0, uncovered = 0;
        // One sample for each pixel, begun a quarter of a pixel in, so that the first row and
        // column do not lie on the rectangle's own edge.
        for (float y = whole.min.y + 0.25f; y < whole.max.y; y += 1)
            for (float x = whole.min.x + 0.25f; x < whole.max.x; x += 1) {
                ++total;
                const glm::vec2 p{x, y};
                // A sample counts once however many quads contain it. One that no quad contains is
                // a gap, allowed only where the panel is solid.
                if (std::any_of(quads.begin(), quads.end(), [&](const engine::Rect& r) { return r.Contains(p); })) ++drawn;
                else if (!solid(p)) ++uncovered;
            }
        // The two checks pull against each other: this one fails when too much of the shadow is
        // cut away, the next when too little is.
        EXPECT_EQ(uncovered, 0) << name << ": shadow left out where the panel does not cover it";
        EXPECT_LE(static_cast<float>(drawn) / static_cast<float>(total), c.mostDrawn) << name;
    }
}

TEST_F(DrawingTest, GradientsRunFromTopToBottomOfWhatWasDrawn) {
    engine::GameObject* o = Add("Title", nullptr, {0, 0}, {240, 700}, {400, 80});
    auto* label = o->AddComponent<engine::Label>();
    label->text = "NEW HIGH SCORE";
    label->font = "A";
    label->fontSize = 40;
    auto* gradient = o->AddComponent<engine::VertexGradient>();
    gradient->topColor = {1, 1, 0, 1};
    gradient->bottomColor = {1, 0, 0, 1};
    const engine::UiDrawList list = Draw();
    const engine::DrawnWidget* text = list.WidgetsOf(*o).at(0);
    // The text has 12 letters, at four vertices each 48; the two spaces need not draw anything.
    ASSERT_GT(text->vertexCount, 40u);
    for (std::uint32_t i = text->firstVertex; i < text->firstVertex + text->vertexCount; ++i) {
        const engine::UiVertex& v = list.vertices()[i];
        // t is 0 at the lowest vertex and 1 at the highest, measured over the drawn glyphs and not
        // over the label's 400 x 80 rectangle. Green therefore equals t, while red is 1 in both
        // colours and stays so.
        const float t = (v.position.y - text->bounds.min.y) / text->bounds.size().y;
        EXPECT_NEAR(v.color.g, t, 1e-3f);
        EXPECT_FLOAT_EQ(v.color.r, 1);
    }
}

TEST_F(DrawingTest, TextIsRasterisedForTheScreenAndSitsOnWholePixels) {
    // The position is off the pixel grid on purpose: glyphs placed without rounding would fail the
    // whole-pixel check.
    engine::GameObject* o = Add("Prompt", nullptr, {0, 0}, {240.3f, 400.6f}, {400, 80});
    auto* label = o->AddComponent<engine::Label>();
    label->text = "Tap to play";
    label->fontSize = 30;
    // Returns the largest glyph width and height of a fresh drawing, and checks every quad on the
    // way.
    const auto glyphSize = [&] {
        const engine::UiDrawList list = Draw();
        const engine::DrawnWidget* text = list.WidgetsOf(*o).at(0);
        glm::vec2 largest{0};
        for (std::uint32_t i = text->firstVertex; i < text->firstVertex + text->vertexCount; i += 4) {
            const engine::UiVertex* q = &list.vertices()[i];
            EXPECT_EQ(q[0].position, glm::round(q[0].position)) << "whole pixels";
            // The uv values are compared directly with pixels, so they are in texels here, not in
            // 0..1. abs allows for a bitmap whose rows run the other way from the screen.
            EXPECT_EQ(glm::abs(q[2].position - q[0].position), glm::abs(q[2].uv - q[0].uv)) << "one texel per pixel";
            largest = glm::max(largest, q[2].position - q[0].position);
        }
        return largest;
    };
    const glm::vec2 normal = glyphSize();
    engine::device::SetScreen({960, 1600});
    const glm::vec2 big = glyphSize();
    // Glyph sizes are whole pixels on both screens, so doubling the rounded smaller one can miss
    // the larger by a pixel or two.
    EXPECT_NEAR(big.y, normal.y * 2, 2.5f) << "twice the screen, glyphs rasterised twice as big";
    // The font size stays in reference pixels; only the rasterised size follows the screen.
    EXPECT_FLOAT_EQ(label->shownFontSize(), 30);
}

TEST_F(DrawingTest, LabelsShrinkToFitWithBestFit) {
    engine::GameObject* o = Add("Note", nullptr, {0, 0}, {240, 400}, {200, 60});
    auto* label = o->AddComponent<engine::Label>();
    label->text = "Click the button below to get free <color=green>HOVERBOARD</color>.";
    label->fontSize = 30;
    label->bestFit = true;
    label->minFontSize = 8;
    // The shown size is read after a drawing, once the text has been fitted to its rectangle.
    Draw();
    EXPECT_LT(label->shownFontSize(), 30);
    EXPECT_GE(label->shownFontSize(), 8);
    EXPECT_TRUE(label->layout().fits);
    // Mark-up came through as colour.
    const engine::UiDrawList list = Draw();
    const engine::DrawnWidget* text = list.WidgetsOf(*o).at(0);
    // Counts the vertices whose colour is exactly that of the mark-up, 128 of 255 in green.
    int green = 0;
    for (std::uint32_t i = text->firstVertex; i < text->firstVertex + text->vertexCount; ++i)
        green += list.vertices()[i].color == glm::vec4(0, 128 / 255.0f, 0, 1);
    // HOVERBOARD has 10 letters of four vertices each. A tag drawn as text, or colour running on
    // into the full stop, would change the count.
    EXPECT_EQ(green, 10 * 4);
}

TEST_F(DrawingTest, NeighboursOfOneKindShareABatch) {
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* o = Add("Score" + std::to_string(i), nullptr, {0, 0}, {240, 100 + i * 100.0f}, {300, 60});
        o->AddComponent<engine::Label>()->text = std::to_string(i * 1234);
    }
    engine::UiDrawList list = Draw();
    EXPECT_EQ(list.batches().size(), 1u) << "labels side by side: one atlas batch";
    for (int i = 0; i < 5; ++i) {
        // The icons cover x from 36 to 84 and the labels' rectangles 90 to 390, so the two kinds
        // do not overlap.
        engine::GameObject* o = Add("Icon" + std::to_string(i), nullptr, {0, 0}, {60, 100 + i * 100.0f}, {48, 48});
        o->AddComponent<engine::Image>()->sprite = "ui/circle";
    }
    list = Draw();
    // All ten widgets need just two batches, one for each bitmap.
    EXPECT_EQ(list.batches().size(), 2u);
    // The labels were added first, so the glyph atlas comes first.
    EXPECT_EQ(list.batches()[0].bitmap, &engine::text::Atlas().bitmap());
}

TEST_F(DrawingTest, AnUnknownSpriteIsDrawnPlainAndLoggedOnce) {
    // The capture must exist before the first drawing, since the message comes only once.
    testsupport::LogCapture log;
    engine::GameObject* o = Add("Avatar", nullptr, {0, 0}, {240, 400}, {64, 64});
    o->AddComponent<engine::Image>()->sprite = "avatars/missing";
    Draw();
    Draw();
    const engine::UiDrawList list = Draw();
    // The white sprite stands in for the missing one, so the avatar still takes up its place.
    EXPECT_EQ(list.batches().at(0).bitmap, engine::Sprites().White().bitmap.get());
    int lines = 0;
    // Counts only the lines that name this sprite; other messages do not disturb the test.
    for (const std::string& line : log.Lines()) lines += line.find("avatars/missing") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace

namespace {

// Horizontal, the blend runs from bottomColor at the left to topColor at the right, moved
// back by the offset and held at the ends.
TEST_F(DrawingTest, AHorizontalGradientRunsLeftToRightFromItsOffset) {
    engine::GameObject* o = Add("Bar", nullptr, {0, 0}, {240, 400}, {200, 40});
    o->AddComponent<engine::Image>();
    auto* gradient = o->AddComponent<engine::VertexGradient>();
    gradient->topColor = {1, 1, 1, 1};
    gradient->bottomColor = {0, 0, 0, 1};
    gradient->horizontal = true;
    gradient->offset = 0.5f;
    const engine::UiDrawList list = Draw();
    const engine::DrawnWidget* bar = list.WidgetsOf(*o).at(0);
    ASSERT_GE(bar->vertexCount, 4u);
    for (std::uint32_t i = bar->firstVertex; i < bar->firstVertex + bar->vertexCount; ++i) {
        const engine::UiVertex& v = list.vertices()[i];
        const float along = (v.position.x - bar->bounds.min.x) / bar->bounds.size().x;
        // At the right edge along is 1, which gives 0.5; from the middle leftwards the difference
        // is zero or negative and is held at 0. The blend thus never reaches topColor.
        EXPECT_NEAR(v.color.r, std::max(0.0f, along - 0.5f), 1e-3f) << v.position.x;
    }
}

// A counter's background grows by widthPerUnit a code point; a label of fixed width keeps
// its margin, a stretched one follows by itself.
TEST_F(DrawingTest, AnAutoScaledBackgroundGrowsWithItsLabel) {
    engine::GameObject* panel = Add("CoinPanel", nullptr, {1, 1}, {-12, -78}, {166, 50});
    engine::GameObject* text = Add("textCoin", panel, {0.5f, 0.5f}, {0, 0}, {126, 40});
    auto* label = text->AddComponent<engine::Label>();
    auto* scale = panel->AddComponent<engine::AutoScaleUILabel>();
    scale->widthStart = 86;
    scale->widthPerUnit = 18;
    scale->myText = label;
    // Each width is 86 + 18 for every code point: 5 digits give 86 + 90 = 176. The umlauts are 3
    // code points but 6 bytes in UTF-8, and counting bytes would give 194 instead of 140.
    const std::pair<const char*, float> cases[] = {{"0", 104}, {"12345", 176}, {"1234567", 212}, {"ÄÖÜ", 140}};
    for (const auto& [shown, width] : cases) {
        label->text = shown;
        // A whole frame is run, because the component sets the width as part of the frame.
        Frame();
        // The width is worked out afresh from widthStart each time: it shrinks from 212 to 140 in
        // the last case, and the panel's own 166 is replaced at the first.
        EXPECT_FLOAT_EQ(panel->GetComponent<engine::RectTransform>()->sizeDelta.x, width) << shown;
        // The margin is the starting difference, 166 - 126 = 40, and it must not drift as the text
        // changes.
        EXPECT_FLOAT_EQ(text->GetComponent<engine::RectTransform>()->sizeDelta.x, width - 40) << shown;
    }
}

} // namespace
