// Where widgets end up: anchors and pivots on screens of different sizes, layout groups, the
// object's own transform on top (the dialogs' scale clips), widgets built from templates, and
// the mirrored layout of a right-to-left interface.
#include <cmath>

#include "engine/scene/ObjectTemplate.h"
#include "engine/widgets/LayoutDirection.h"
#include "tests/engine/widgets/WidgetFixture.h"

namespace {

using widgettest::WidgetTest;

// Builds small widget trees under the fixture's canvas, lays them out and compares their bounds
// with sums done by hand. Bounds are in canvas units with y pointing up, so tops are measured down
// from the canvas height; multiplied by the scale factor they give pixels. A change to the screen,
// a widget or the layout direction shows in the bounds after the next Layout() or Draw(). Hit
// tests and taps check that widgets are touched where they are drawn.
class LayoutTest : public WidgetTest {};

TEST_F(LayoutTest, GridFillsTheCanvasAtEachScreenSize) {
    engine::GameObject* shop = AddStretched("Shop", nullptr);
    auto* grid = shop->AddComponent<engine::GridLayout>();
    grid->cellSize = {100, 120};
    grid->spacing = {10, 10};
    grid->padding = {20, 20, 30, 30};
    // The 1 x 1 size is a throwaway: the grid gives each item its cell size of 100 x 120.
    for (int i = 0; i < 7; ++i) Add("Item" + std::to_string(i), shop, {0.5f, 0.5f}, {0, 0}, {1, 1})->AddComponent<engine::Image>();
    // Looks the item up by name and reads its bounds anew on each call, so it gives the result of
    // the latest layout.
    const auto rectOf = [&](int i) { return scene.Find("Item" + std::to_string(i))->GetComponent<engine::RectTransform>()->CanvasBounds(); };

    struct Case {
        int width, height;
        float scale;
        int columns;
    };
    // The scale is the geometric mean of width / 480 and height / 800. For 800 x 800 that is
    // sqrt(1.667 * 1) = 1.291, which makes the canvas about 619.7 units wide, and (619.7 - 40 +
    // 10) / 110 = 5.36 gives 5 columns.
    const Case cases[] = {
        {480, 800, 1, 4},                     // (480 - 40 + 10) / 110 = 4 columns, 2 rows
        {960, 1600, 2, 4},                    // the same shape twice as big: the same layout, twice the pixels
        {800, 800, std::sqrt(800 / 480.0f), 5},  // square: a wider canvas fits 5 columns
    };
    for (const Case& c : cases) {
        engine::device::SetScreen({c.width, c.height});
        // Drawing also lays the canvas out for the new screen, so the scale factor and size must
        // be read after it.
        const engine::UiDrawList list = Draw();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        const glm::vec2 size = canvas->size();
        for (int i = 0; i < 7; ++i) {
            const engine::Rect r = rectOf(i);
            // Items fill a row from the left before the next row starts below. With 4 columns item
            // 5 is in column 1, row 1: its left is 20 + 110 = 130 and its top 800 - 30 - 130 =
            // 640.
            const int column = i % c.columns, row = i / c.columns;
            EXPECT_NEAR(r.min.x, 20 + column * 110, 1e-3f) << c.width << "x" << c.height << " item " << i;
            EXPECT_NEAR(r.max.y, size.y - 30 - row * 130, 1e-3f) << c.width << "x" << c.height << " item " << i;
            EXPECT_EQ(r.size(), glm::vec2(100, 120));
            // On screen: the same rectangle in pixels.
            const engine::Rect drawn = list.WidgetsOf(*scene.Find("Item" + std::to_string(i))).at(0)->bounds;
            EXPECT_NEAR(drawn.min.x, r.min.x * c.scale, 1e-2f);
            EXPECT_NEAR(drawn.max.y, r.max.y * c.scale, 1e-2f);
        }
    }
    // A fixed column count, centred.
    engine::device::SetScreen({480, 800});
    grid->constraint = engine::GridLayout::Constraint::FixedColumnCount;
    // Two columns take 2 * 100 + 10 = 210 of the 440 inside the padding, so the first starts at 20
    // + 115 = 135. Item 6 is then in the fourth row, its top at 380.
    grid->constraintCount = 2;
    grid->childAlignment = engine::Alignment::UpperCenter;
    canvas->Layout();
    EXPECT_NEAR(rectOf(0).min.x, 20 + (440 - 210) / 2.0f, 1e-3f);
    EXPECT_NEAR(rectOf(6).max.y, 800 - 30 - 3 * 130, 1e-3f);
}

TEST_F(LayoutTest, ColumnsAndRowsShareTheirRoom) {
    engine::GameObject* panel = Add("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {300, 500});
    auto* column = panel->AddComponent<engine::VerticalLayout>();
    // 10 at each side and 20 at the top and bottom, which leaves the children a width of 280.
    column->padding = {10, 10, 20, 20};
    column->spacing = 8;
    engine::GameObject* title = Add("Title", panel, {0.5f, 0.5f}, {0, 0}, {50, 60});
    engine::GameObject* body = Add("Body", panel, {0.5f, 0.5f}, {0, 0}, {50, 50});
    // The one child of the column with a flexible height, so it gets all the spare room on top of
    // its own 50: 304 in the end.
    body->AddComponent<engine::LayoutElement>()->flexibleHeight = 1;
    engine::GameObject* buttons = Add("Buttons", panel, {0.5f, 0.5f}, {0, 0}, {50, 80});
    auto* row = buttons->AddComponent<engine::HorizontalLayout>();
    buttons->AddComponent<engine::LayoutElement>()->preferredHeight = 80;  // more than its children ask
    row->spacing = 20;
    engine::GameObject* no = Add("No", buttons, {0.5f, 0.5f}, {0, 0}, {100, 64});
    engine::GameObject* yes = Add("Yes", buttons, {0.5f, 0.5f}, {0, 0}, {100, 64});
    // The weights share out just the spare width, not the whole row. 280 less two widths of 100
    // and a gap of 20 leaves 60, so Yes grows by 40 to 140 and No by 20 to 120.
    yes->AddComponent<engine::LayoutElement>()->flexibleWidth = 2;
    no->AddComponent<engine::LayoutElement>()->flexibleWidth = 1;
    canvas->Layout();

    const auto boundsOf = [](engine::GameObject* o) { return o->GetComponent<engine::RectTransform>()->CanvasBounds(); };
    const engine::Rect p = boundsOf(panel);
    EXPECT_NEAR(boundsOf(title).max.y, p.max.y - 20, 1e-3f);
    EXPECT_NEAR(boundsOf(title).size().y, 60, 1e-3f);
    EXPECT_NEAR(boundsOf(title).size().x, 280, 1e-3f) << "widths expand to the column";
    // The body takes what the others leave: 500 - 40 padding - 60 - 80 - 2 * 8.
    EXPECT_NEAR(boundsOf(body).size().y, 500 - 40 - 60 - 80 - 16, 1e-3f);
    EXPECT_NEAR(boundsOf(buttons).min.y, p.min.y + 20, 1e-3f);
    // In the row the spare width (280 - 200 - 20) goes 1 : 2.
    EXPECT_NEAR(boundsOf(no).size().x, 100 + 20, 1e-3f);
    EXPECT_NEAR(boundsOf(yes).size().x, 100 + 40, 1e-3f);
    EXPECT_NEAR(boundsOf(yes).min.x - boundsOf(no).max.x, 20, 1e-3f);
    EXPECT_NEAR(boundsOf(yes).size().y, 80, 1e-3f) << "rows stretch their children's height";
}

TEST_F(LayoutTest, FittedColumnsGrowWithWrappedText) {
    engine::GameObject* card = Add("Card", nullptr, {0.5f, 1}, {0, -10}, {300, 0});
    // With the anchor and the pivot both at the top, the top edge stays at 800 - 10 = 790 and
    // added height goes downwards.
    card->GetComponent<engine::RectTransform>()->pivot = {0.5f, 1};
    auto* column = card->AddComponent<engine::VerticalLayout>();
    // The card starts with a height of 0 and takes its height from its children and padding.
    column->fitContent = true;
    column->padding = {10, 10, 10, 10};
    engine::GameObject* note = Add("Note", card, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* label = note->AddComponent<engine::Label>();
    label->text = "Short";
    canvas->Layout();
    // Copied as a number before the text changes, because the next layout resizes the same
    // rectangle.
    const float oneLine = card->GetComponent<engine::RectTransform>()->size().y;
    label->text = "While running, you will see different items on your way. Pick them up, and you will be rewarded.";
    canvas->Layout();
    const engine::RectTransform* rect = card->GetComponent<engine::RectTransform>();
    EXPECT_GT(rect->size().y, oneLine * 3) << "several lines of text";
    EXPECT_NEAR(rect->CanvasBounds().max.y, 790, 1e-3f) << "it grows downwards from its top";
    const engine::UiDrawList list = Draw();
    const engine::Rect text = list.WidgetsOf(*note).at(0)->bounds;
    // The text must end inside the card: of the 10 units of bottom padding at least 5 stay free
    // below the drawn glyphs.
    EXPECT_GE(text.min.y, rect->CanvasBounds().min.y + 5);
}

TEST_F(LayoutTest, AnchorsStretchAndTheObjectsScaleTurnsAboutThePivot) {
    engine::GameObject* bar = scene.CreateObject("Bar", root);
    auto* rect = bar->AddComponent<engine::RectTransform>();
    // Both anchors lie on the top edge, one at each corner, so the width follows the canvas while
    // the height is fixed by the offsets.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    // The first pair places the lower left corner from the left anchor, the second the upper right
    // corner from the right anchor. The height is -16 - (-96) = 80.
    rect->SetOffsets({16, -96}, {-16, -16});  // 16 from the sides and the top, 80 tall
    bar->AddComponent<engine::Image>();
    engine::device::SetScreen({600, 800});  // a wider screen: the bar widens
    canvas->Layout();
    // On 600 x 800 the scale is sqrt(1.25) = 1.118 and the canvas about 536.7 x 715.5, so the bar
    // runs from x = 16 to 520.7 with its top at 699.5.
    const engine::Rect b = rect->CanvasBounds();
    EXPECT_NEAR(b.min.x, 16, 1e-3f);
    EXPECT_NEAR(b.max.x, canvas->size().x - 16, 1e-3f);
    EXPECT_NEAR(b.max.y, canvas->size().y - 16, 1e-3f);
    EXPECT_NEAR(b.size().y, 80, 1e-3f);

    // A dialog's opening clip scales it about its pivot (here its top edge) and it is hit as drawn.
    bar->SetLocalScale({0.5f, 0.5f, 1});
    canvas->Layout();
    const engine::Rect half = rect->CanvasBounds();
    EXPECT_NEAR(half.size().x, b.size().x / 2, 1e-3f);
    // The pivot's y is 1, so scaling leaves the top edge where it was and draws the bottom up.
    EXPECT_NEAR(half.max.y, b.max.y, 1e-3f);
    EXPECT_EQ(canvas->HitTest({b.center().x, b.max.y - 10}), bar);
    // This point was inside the full bar, but at half scale the left edge has moved in by a
    // quarter of the width, about 126 units.
    EXPECT_EQ(canvas->HitTest({b.min.x + 5, b.max.y - 10}), nullptr);
    // Turned a quarter turn anticlockwise about its top edge's middle: it now hangs to the
    // right of that point, and is hit there.
    bar->SetLocalScale({1, 1, 1});
    // The scale was put back to 1 first, so this checks the turn alone at full size.
    bar->SetLocalEulerAngles({0, 0, 90});
    canvas->Layout();
    const glm::vec2 top{b.center().x, b.max.y};
    // After the turn the bar covers 0 to 80 to the right of the pivot and about 252 up and down.
    // 100 below the pivot is beyond the unturned bar's height of 80, so a hit here proves the turn
    // is used.
    EXPECT_EQ(canvas->HitTest(top + glm::vec2(40, -100)), bar);
    EXPECT_EQ(canvas->HitTest(top + glm::vec2(-40, -100)), nullptr);
}

TEST_F(LayoutTest, WidgetsComeFromTemplates) {
    // The widget types are registered before the library reads a template that names them.
    engine::RegisterWidgetComponents();
    const nlohmann::json dialog = nlohmann::json::parse(R"({
        "name": "MessageSetting",
        "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 560]},
                       {"type": "Image", "sprite": "ui/panel", "color": [1, 1, 1, 1]},
                       {"type": "PanelShadow", "offset": [0, -10]},
                       {"type": "VerticalLayout", "spacing": 12, "padding": [24, 24, 24, 24]}],
        "children": [
          {"name": "Title", "components": [{"type": "RectTransform", "sizeDelta": [0, 60]},
                                           {"type": "Label", "text": "SETTINGS", "font": "A", "fontSize": 36, "alignment": "UpperCenter",
                                            "bestFit": true},
                                           {"type": "VertexGradient", "topColor": [1, 0.9, 0.4, 1], "bottomColor": [1, 0.6, 0.1, 1]}]},
          {"name": "Sensitivity", "components": [{"type": "RectTransform", "sizeDelta": [0, 48]},
                                                 {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5}]},
          {"name": "Close", "components": [{"type": "RectTransform", "sizeDelta": [0, 72]}, {"type": "Image", "sprite": "ui/button"},
                                           {"type": "Button", "clickMethod": "ButtonCloseMessage"}]}
        ]})");
    engine::TemplateLibrary library;
    // Add() reports trouble as text; an empty string means the template was accepted.
    ASSERT_EQ(library.Add(dialog, "dialog.json"), "");
    engine::GameObject* made = scene.Instantiate(*library.Find("MessageSetting"), root);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Find("Title")->GetComponent<engine::Label>()->alignment, engine::Alignment::UpperCenter);
    EXPECT_EQ(made->Find("Close")->GetComponent<engine::Button>()->clickMethod, "ButtonCloseMessage");
    EXPECT_FLOAT_EQ(made->Find("Sensitivity")->GetComponent<engine::Slider>()->value, 0.5f);
    canvas->Layout();
    // The template gives the title a width of 0. The column sets it to the dialog's 400 less 24 of
    // padding at each side, 352.
    EXPECT_NEAR(made->Find("Title")->GetComponent<engine::RectTransform>()->size().x, 400 - 48, 1e-3f);

    nlohmann::json bad = dialog;
    // A name of its own, so the error can't come from a clash with the template already in the
    // library.
    bad["name"] = "Broken";
    // components[1] of the first child is the title's Label. "Middle" is not an alignment name,
    // and the message must give both the file and the field so that the mistake can be found.
    bad["children"][0]["components"][1]["alignment"] = "Middle";
    const std::string error = library.Add(bad, "broken.json");
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("alignment"), std::string::npos) << error;
}

// A settings row in a right-to-left interface: the caption moves to the right and hugs the
// right edge, the toggle to the left, a row of chips runs from the right, the slider grows from
// the right, an arrow turns round; numbers still read left to right, and an object that keeps
// its direction stays as it is.
TEST_F(LayoutTest, ARightToLeftInterfaceMirrorsRowsTextSlidersAndArrows) {
    engine::GameObject* row = Add("Row", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 60});
    // The row covers x 40 to 440 of the 480 wide canvas, which puts the caption at 50 to 250 and
    // the toggle, anchored to the right end, at 330 to 430.
    engine::GameObject* caption = Add("Caption", row, {0, 0.5f}, {110, 0}, {200, 50});
    auto* label = caption->AddComponent<engine::Label>();
    label->text = "12345";
    label->alignment = engine::Alignment::MiddleLeft;
    Add("Toggle", row, {1, 0.5f}, {-60, 0}, {100, 44})->AddComponent<engine::Image>();
    engine::GameObject* chips = Add("Chips", nullptr, {0.5f, 1}, {0, -100}, {300, 50});
    // Without forced expansion the chips keep their width of 100 and do not fill the row, so the
    // side they gather on can be seen.
    chips->AddComponent<engine::HorizontalLayout>()->childForceExpandWidth = false;
    for (const char* name : {"First", "Second"}) Add(name, chips, {0.5f, 0.5f}, {0, 0}, {100, 50});
    engine::GameObject* sliderObject = Add("Slider", nullptr, {0.5f, 0}, {0, 100}, {300, 40});
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    engine::GameObject* fill = AddStretched("Fill", sliderObject);
    fill->AddComponent<engine::Image>();
    engine::GameObject* arrow = Add("Arrow", nullptr, {0, 0}, {60, 300}, {80, 40});
    // Marks the image as one that points somewhere, so it is turned round in a right-to-left
    // layout, not just moved.
    arrow->AddComponent<engine::Image>()->pointing = true;
    engine::GameObject* kept = Add("Kept", nullptr, {0, 0}, {60, 400}, {80, 40});
    kept->GetComponent<engine::RectTransform>()->keepDirection = true;

    const auto boundsOf = [&](const char* name) { return scene.Find(name)->GetComponent<engine::RectTransform>()->CanvasBounds(); };
    // Gives the u texture coordinate at the left edge of what an object drew. Turning an image
    // round swaps its u coordinates from side to side, so this value changes even where the
    // rectangle alone would not show it.
    const auto leftmostUv = [](const engine::UiDrawList& list, const engine::GameObject& o) {
        const engine::DrawnWidget* drawn = list.WidgetsOf(o).at(0);
        const engine::UiVertex* left = &list.vertices()[drawn->firstVertex];
        for (std::uint32_t v = drawn->firstVertex; v < drawn->firstVertex + drawn->vertexCount; ++v)
            if (list.vertices()[v].position.x < left->position.x) left = &list.vertices()[v];
        return left->uv.x;
    };
    const engine::UiDrawList ltr = Draw();
    // Copies of the left-to-right bounds, taken now because the next layout overwrites them.
    const engine::Rect captionLtr = boundsOf("Caption"), toggleLtr = boundsOf("Toggle"), firstLtr = boundsOf("First");
    const float arrowUvLtr = leftmostUv(ltr, *arrow);
    EXPECT_NEAR(label->layout().lines.at(0).left, 0, 1.0f) << "left to right, the caption hugs the left edge";

    engine::SetLayoutDirectionSource([] { return engine::LayoutDirection::RightToLeft; });
    // The direction source is shared beyond this test, so the destructor resets it however the
    // test ends, including when an at() below throws.
    struct Restore {
        ~Restore() { engine::SetLayoutDirectionSource(nullptr); }
    } restore;
    const engine::UiDrawList rtl = Draw();
    const float middle = canvas->size().x / 2;
    // Mirroring takes x to 480 - x, so the old right edge becomes the new left one. The caption's
    // 50 to 250 becomes 230 to 430, and the toggle's 330 to 430 becomes 50 to 150.
    EXPECT_NEAR(boundsOf("Caption").min.x, 2 * middle - captionLtr.max.x, 1e-3f);
    EXPECT_NEAR(boundsOf("Toggle").max.x, 2 * middle - toggleLtr.min.x, 1e-3f);
    EXPECT_LT(boundsOf("Toggle").max.x, boundsOf("Caption").min.x) << "the toggle sits beside the caption, not under it";
    EXPECT_NEAR(boundsOf("First").max.x, 2 * middle - firstLtr.min.x, 1e-3f);
    EXPECT_GT(boundsOf("First").min.x, boundsOf("Second").max.x - 1e-3f) << "the first chip is on the right";
    // Its left edge is still 60 - 40 = 20; mirrored it would be at 380.
    EXPECT_NEAR(boundsOf("Kept").min.x, 20, 1e-3f);
    // Line positions are measured inside the label's own box, which is 200 wide, so hugging the
    // right edge means ending near 200.
    const engine::text::TextLine& line = label->layout().lines.at(0);
    EXPECT_NEAR(line.right, 200, 1.0f) << "the caption hugs the right edge of its box";
    // Starts at 1 because each digit is compared with the one before it.
    for (std::size_t q = 1; q < label->layout().quads.size(); ++q)
        EXPECT_GT(label->layout().quads[q].min.x, label->layout().quads[q - 1].min.x) << "digits still read left to right";
    EXPECT_NE(leftmostUv(rtl, *arrow), arrowUvLtr) << "the arrow turns round";

    // The slider: a touch near its left end is near the top of its range, and the fill grows
    // from the right.
    const engine::Rect track = boundsOf("Slider");
    // The track runs from x 90 to 390 and the tap is at 120. Measured from the right that is (390
    // - 120) / 300 = 0.9; left to right it would be 0.1.
    Tap({track.min.x + 30, track.center().y});
    EXPECT_NEAR(slider->value, 0.9f, 0.01f);
    // The value changes with the tap, but the fill is measured after a further frame has laid it
    // out.
    Frame();
    EXPECT_NEAR(boundsOf("Fill").max.x, track.max.x, 1e-3f);
    // 0.9 of 300 is 270, so the fill covers x 120 to 390; the half unit of slack allows for the
    // tap's value being slightly off.
    EXPECT_NEAR(boundsOf("Fill").min.x, track.max.x - 0.9f * track.size().x, 0.5f);
}

} // namespace
