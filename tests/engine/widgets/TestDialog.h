/*
 * Builds a whole dialog in the given scene and returns pointers to the parts that callers inspect.
 * One helper places each object by anchors and offsets and another puts text on it; the builder
 * calls them from back to front, as later siblings are drawn over earlier ones. Layout components
 * then place the rows and the two buttons, so the offsets given to those serve mainly for their
 * size. The builder runs no frame and no layout, which is left to the caller.
 */
#pragma once
// A settings-style dialog with labels in English, Arabic, Japanese and Vietnamese, and one of
// each widget, built in code: the screenshot test draws it and the benchmark lays it out.
#include <string>

#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"

namespace widgettest {

// Plain pointers to objects made in the scene, to be used only while the scene and those objects
// live.
struct TestDialog {
    engine::GameObject* root = nullptr;
    engine::GameObject* panel = nullptr;
    // Callers pick languages by index, so the order must match the table in the builder.
    std::vector<engine::Label*> languageLabels;  // English, Arabic, Japanese, Vietnamese
};

// offsetMin is measured from the lower left anchor and offsetMax from the upper right one. Equal
// anchors give a fixed size, so -210 to 210 is 420 wide; anchors 0 and 1 stretch with the parent,
// and the offsets become margins.
inline engine::GameObject* Child(engine::Scene& scene, engine::GameObject* parent, const std::string& name, glm::vec2 anchorMin,
                                 glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    engine::GameObject* o = scene.CreateObject(name, parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->SetOffsets(offsetMin, offsetMax);
    return o;
}

// Adds the label to the object itself, so its text fills that object's rectangle; callers set
// margins through a child.
inline engine::Label* Caption(engine::GameObject* o, const std::string& text, const std::string& font, float size, glm::vec4 color,
                              engine::Alignment alignment = engine::Alignment::MiddleCenter) {
    auto* label = o->AddComponent<engine::Label>();
    label->text = text;
    label->font = font;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    return label;
}

inline TestDialog BuildTestDialog(engine::Scene& scene) {
    const glm::vec4 ink{0.13f, 0.17f, 0.32f, 1}, white{1, 1, 1, 1}, orange{1, 0.55f, 0.1f, 1}, green{0.2f, 0.75f, 0.35f, 1};
    TestDialog d;
    d.root = scene.CreateObject("Interface");
    d.root->AddComponent<engine::Canvas>();

    // Made first so that it lies behind the panel.
    engine::GameObject* sky = Child(scene, d.root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    sky->AddComponent<engine::Image>();
    auto* skyGradient = sky->AddComponent<engine::VertexGradient>();
    skyGradient->topColor = {0.45f, 0.75f, 1, 1};
    skyGradient->bottomColor = {0.2f, 0.45f, 0.85f, 1};

    // 420 x 660, centred on the canvas. The sizes below are worked out from these.
    d.panel = Child(scene, d.root, "MessageSetting", {0.5f, 0.5f}, {0.5f, 0.5f}, {-210, -330}, {210, 330});
    d.panel->AddComponent<engine::PanelShadow>();
    d.panel->AddComponent<engine::Image>()->sprite = "ui/panel";

    // Both anchors sit on the top edge, so the header keeps its height of 96 and takes the panel's
    // full width.
    engine::GameObject* header = Child(scene, d.panel, "Header", {0, 1}, {1, 1}, {0, -96}, {0, 0});
    auto* headerImage = header->AddComponent<engine::Image>();
    headerImage->sprite = "ui/panel-top";
    headerImage->color = orange;
    auto* headerShade = header->AddComponent<engine::VertexGradient>();
    headerShade->topColor = {1, 0.8f, 0.45f, 1};
    headerShade->bottomColor = {1, 1, 1, 1};
    engine::GameObject* title = Child(scene, header, "Title", {0, 0}, {1, 1}, {24, 8}, {-24, -8});
    Caption(title, "SETTINGS", "A", 44, white);

    engine::GameObject* timer = Child(scene, header, "Timer", {1, 0.5f}, {1, 0.5f}, {-76, -28}, {-20, 28});
    auto* timerBack = timer->AddComponent<engine::Image>();
    timerBack->sprite = "ui/circle";
    timerBack->color = {1, 1, 1, 0.35f};
    // A margin of 4 on each side leaves 48 of the timer's 56, so a rim of the back circle shows
    // around the fill.
    engine::GameObject* timerFill = Child(scene, timer, "Fill", {0, 0}, {1, 1}, {4, 4}, {-4, -4});
    auto* radial = timerFill->AddComponent<engine::Image>();
    radial->sprite = "ui/circle";
    radial->fill = engine::Image::Fill::Radial;
    radial->fillAmount = 0.65f;

    // Margins leave 372 x 424. The four language rows, the note and the slider take 350, and five
    // gaps of 12 add 60, so 410 fits; another row would not.
    engine::GameObject* rows = Child(scene, d.panel, "Rows", {0, 0}, {1, 1}, {24, 120}, {-24, -116});
    auto* column = rows->AddComponent<engine::VerticalLayout>();
    column->spacing = 12;
    const std::pair<const char*, const char*> languages[] = {
        {"Language: English", "B"}, {"اللغة: عربى", "B/ar"}, {"言語：日本語", "B/ja"}, {"Ngôn ngữ: Tiếng Việt", "B/vi"}};
    for (const auto& [text, font] : languages) {
        // The width of 372 is the panel's 420 less the two margins of 24, and has to change with
        // them. The font name makes each row's name unique.
        engine::GameObject* row = Child(scene, rows, std::string("Row ") + font, {0, 1}, {0, 1}, {0, -60}, {372, 0});
        auto* back = row->AddComponent<engine::Image>();
        back->sprite = "ui/button";
        back->color = {0.92f, 0.95f, 1, 1};
        engine::GameObject* caption = Child(scene, row, "Caption", {0, 0}, {1, 1}, {18, 4}, {-18, -4});
        d.languageLabels.push_back(Caption(caption, text, font, 28, ink, engine::Alignment::MiddleLeft));
    }

    engine::GameObject* note = Child(scene, rows, "Note", {0, 1}, {0, 1}, {0, -70}, {372, 0});
    Caption(note, "Get <color=#FF8C1A>5000</color> coins and unlock the <color=#2EB85C>Outspace SL</color> board!", "B", 22, ink);

    engine::GameObject* slider = Child(scene, rows, "Sensitivity", {0, 1}, {0, 1}, {0, -40}, {372, 0});
    // Track is 20 high and the handle 40, so the handle stands out by 10 above and below. Fill and
    // Handle hang under Track, one level deeper than the slider itself.
    engine::GameObject* track = Child(scene, slider, "Track", {0, 0.5f}, {1, 0.5f}, {8, -10}, {-8, 10});
    auto* trackImage = track->AddComponent<engine::Image>();
    trackImage->sprite = "ui/pill";
    trackImage->color = {0.82f, 0.86f, 0.95f, 1};
    engine::GameObject* fill = Child(scene, track, "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->sprite = "ui/pill";
    fillImage->color = orange;
    engine::GameObject* handle = Child(scene, track, "Handle", {0, 0.5f}, {0, 0.5f}, {-20, -20}, {20, 20});
    handle->AddComponent<engine::PanelShadow>()->spread = -14;
    handle->AddComponent<engine::Image>()->sprite = "ui/circle";
    auto* sliderWidget = slider->AddComponent<engine::Slider>();
    sliderWidget->value = 0.6f;

    // A strip 80 high along the bottom edge. It ends at 104, which leaves 16 below the rows.
    engine::GameObject* buttons = Child(scene, d.panel, "Buttons", {0, 0}, {1, 0}, {24, 24}, {-24, 104});
    auto* row = buttons->AddComponent<engine::HorizontalLayout>();
    row->spacing = 16;
    // Shares out the free width: 372 less the gap of 16 leaves 178 for each button in place of the
    // 100 given below.
    row->childForceExpandWidth = true;
    const std::pair<const char*, glm::vec4> captions[] = {{"CANCEL", {0.6f, 0.65f, 0.78f, 1}}, {"OK", green}};
    for (const auto& [text, color] : captions) {
        engine::GameObject* b = Child(scene, buttons, text, {0, 0}, {0, 0}, {0, 0}, {100, 80});
        b->AddComponent<engine::PanelShadow>()->offset = {0, -5};
        auto* image = b->AddComponent<engine::Image>();
        image->sprite = "ui/pill";
        image->color = color;
        b->AddComponent<engine::Button>();
        // The caption is a child of the button, so it can have margins of its own and is drawn
        // over the button's image.
        Caption(Child(scene, b, "Caption", {0, 0}, {1, 1}, {8, 4}, {-8, -4}), text, "A", 32, white);
    }
    return d;
}

} // namespace widgettest
