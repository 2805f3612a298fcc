// Input fields: a tap focuses, text arrives as UTF-8 (typed or committed by an IME), editing
// works on whole code points in any script, and the caret is drawn where the text says.
#include "engine/base/Time.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/TextInput.h"
#include "tests/engine/widgets/WidgetFixture.h"

namespace {

using widgettest::PointerAction;
using widgettest::WidgetTest;

// Drives one input field through its canvas and checks the text, caret, focus and callbacks that
// follow. The constructor builds a 360 x 64 field centred at (240, 400), so it covers x 60 to 420
// and y 368 to 432, and a tap at its centre focuses it. Tests then send text and keys straight to
// the canvas, or queue them in text_input for the next frame. The field's own text changes at
// once, but the label is read after Frame(), which brings it up to date.
class InputFieldTest : public WidgetTest {
protected:
    InputFieldTest() {
        engine::GameObject* o = Add("Name", nullptr, {0, 0}, {240, 400}, {360, 64});
        o->AddComponent<engine::Image>()->sprite = "ui/button";
        engine::GameObject* text = AddStretched("Text", o);
        label = text->AddComponent<engine::Label>();
        label->alignment = engine::Alignment::MiddleLeft;
        label->font = "B";
        engine::GameObject* hint = AddStretched("Placeholder", o);
        hint->AddComponent<engine::Label>()->text = "Your name";
        placeholder = hint;
        // The field is handed no pointer to its label or hint; it works with the Text and
        // Placeholder children made above.
        field = o->AddComponent<engine::InputField>();
        field->onValueChanged = [this](const std::string& t) { changes.push_back(t); };
        field->onEndEdit = [this](const std::string& t) { ended.push_back(t); };
        Frame();
    }
    // Makes a new draw list on each call, so the answer is for the blink phase and focus at that
    // moment.
    bool CaretDrawn() {
        const engine::UiDrawList list = Draw();
        for (const engine::DrawnWidget& w : list.widgets())
            if (w.kind == engine::DrawnWidget::Kind::Caret) return true;
        return false;
    }

    // Plain pointers to objects of the scene, not owned here; no test uses them after destroying
    // root.
    engine::InputField* field = nullptr;
    engine::Label* label = nullptr;
    engine::GameObject* placeholder = nullptr;
    // One entry per callback, in order, so comparing the whole list also catches a callback that
    // fires twice.
    std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, EditsWholeCodePointsInEveryScript) {
    using engine::EditKey;
    // One editing step. Typed text wins: when type is not empty the key is ignored, so its default
    // value has no effect there.
    struct Op {
        std::string type;     // text typed (empty: press `key`)
        EditKey key = EditKey::End;
    };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        std::string text;
        std::size_t caretCodePoints;
    };
    // "Tiếng Việt" has 10 code points. Left puts the caret after the ninth, and Backspace then
    // removes the whole of "ệ", leaving "Tiếng Vit" with the caret at 8.
    const Case cases[] = {
        {"vietnamese backspace", {{"Tiếng Việt"}, {"", EditKey::Backspace}, {"", EditKey::Backspace}}, "Tiếng Vi", 8},
        {"vietnamese tone mark", {{"Tiếng Việt"}, {"", EditKey::Left}, {"", EditKey::Backspace}}, "Tiếng Vit", 8},
        {"japanese middle", {{"日本語"}, {"", EditKey::Left}, {"", EditKey::Backspace}}, "日語", 1},
        {"japanese insert", {{"日語"}, {"", EditKey::Left}, {"本"}}, "日本語", 2},
        {"arabic", {{"سلام"}, {"", EditKey::Backspace}}, "سلا", 3},
        {"arabic delete forward", {{"سلام"}, {"", EditKey::Home}, {"", EditKey::Delete}}, "لام", 0},
        {"korean and emoji", {{"한국어😀"}, {"", EditKey::Backspace}, {"", EditKey::Backspace}}, "한국", 2},
        {"backspace at the start", {{"ab"}, {"", EditKey::Home}, {"", EditKey::Backspace}}, "ab", 0},
        {"delete at the end", {{"ab"}, {"", EditKey::Delete}}, "ab", 2},
        {"controls dropped", {{"a\nb\tc\x7F"}}, "abc", 3},
        {"malformed bytes replaced", {{"ok\xFF"}}, "ok\uFFFD", 3},
        {"right stops at the end", {{"é"}, {"", EditKey::Right}, {"", EditKey::Right}, {"!"}}, "é!", 2},
    };
    for (const Case& c : cases) {
        // One field serves all the cases, so what the last case left is cleared, and the caret
        // goes to 0, the one valid place in an empty text.
        field->text.clear();
        field->SetCaret(0);
        Tap({240, 400});
        ASSERT_TRUE(field->isFocused()) << c.name;
        for (const Op& op : c.ops) {
            if (!op.type.empty()) canvas->TypeText(op.type);
            else canvas->PressKey(op.key);
        }
        EXPECT_EQ(field->text, c.text) << c.name;
        // The caret is a byte offset, so the text before it is cut out and counted. In "日語" a
        // caret after "日" is at byte 3 but counts as 1.
        EXPECT_EQ(engine::text::CountCodePoints(std::string_view(field->text).substr(0, field->caret())), c.caretCodePoints) << c.name;
        Frame();
        EXPECT_EQ(label->text, field->text) << c.name << ": the label shows the text";
        EXPECT_FALSE(label->richText) << "typed mark-up stays text";
    }
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePoints) {
    // "Tiếng" is 5 code points but 7 bytes, so a limit counted in bytes would cut it short.
    field->characterLimit = 5;
    Tap({240, 400});
    canvas->TypeText("Tiếng Việt");
    EXPECT_EQ(field->text, "Tiếng");
    canvas->TypeText("x");
    EXPECT_EQ(field->text, "Tiếng");
    canvas->PressKey(engine::EditKey::Backspace);
    // Backspace left 4 code points, so there is room for one more: "日" goes in and "本" is dropped.
    canvas->TypeText("日本");
    EXPECT_EQ(field->text, "Tiến日");
}

TEST_F(InputFieldTest, ImeCompositionShowsWithoutBeingText) {
    Tap({240, 400});
    canvas->TypeText("名前:");
    // The composition is shown in the label after the typed text but stays out of the field's text
    // until it is committed.
    canvas->Compose("にほん");
    Frame();
    EXPECT_EQ(field->text, "名前:");
    EXPECT_EQ(label->text, "名前:にほん");
    EXPECT_FALSE(placeholder->activeSelf());
    canvas->TypeText("日本");  // the IME commits
    // Committing text clears the composition straight away, before the next frame; otherwise the
    // label would show both.
    EXPECT_EQ(field->composition(), "");
    Frame();
    EXPECT_EQ(label->text, "名前:日本");
    EXPECT_EQ(changes.back(), "名前:日本");
}

TEST_F(InputFieldTest, FocusComesWithATapAndGoesWithEnterOrATapElsewhere) {
    EXPECT_TRUE(placeholder->activeSelf());
    canvas->TypeText("ignored");  // not focused
    EXPECT_EQ(field->text, "");
    EXPECT_FALSE(CaretDrawn());

    Tap({240, 400});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(canvas->focused(), field);
    canvas->TypeText("Max");
    Frame();
    EXPECT_FALSE(placeholder->activeSelf());
    EXPECT_TRUE(CaretDrawn());
    canvas->PressKey(engine::EditKey::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Max"}));
    EXPECT_FALSE(CaretDrawn());

    Tap({240, 400});
    // y = 100 is below the field's lower edge at 368. Losing focus this way also reports an end of
    // editing, the second one, though no text changed.
    Tap({240, 100});  // on nothing
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(changes, (std::vector<std::string>{"Max"}));  // one change per piece of text
}

TEST_F(InputFieldTest, TheCaretBlinksAndATapPlacesItAtTheNearestCharacter) {
    Tap({240, 400});
    canvas->TypeText("abcdef");
    Frame();
    // Blinking: shown for the first half of each cycle after the last key.
    int shown = 0;
    // About half of the 60 frames should show the caret; the wide bounds leave room for where in
    // the cycle the count starts and stops.
    for (int frame = 0; frame < 60; ++frame) {
        shown += CaretDrawn();
        Frame();
    }
    EXPECT_GT(shown, 20);
    EXPECT_LT(shown, 45);

    // The label starts at x = 60: a tap at its left edge puts the caret first, at its right end last.
    Tap({62, 400});
    EXPECT_EQ(field->caret(), 0u);
    // x = 400 is still inside the field but past the last letter, so the caret goes to the end of
    // the text, 6.
    Tap({400, 400});
    EXPECT_EQ(field->caret(), 6u);
    // The caret is drawn on the text's baseline area, at the caret's position.
    canvas->PressKey(engine::EditKey::Home);
    // No blinking from here, so the single draw below does not depend on the phase.
    field->caretBlinkRate = 0;
    const engine::UiDrawList list = Draw();
    const engine::DrawnWidget* caret = nullptr;
    for (const engine::DrawnWidget& w : list.widgets())
        if (w.kind == engine::DrawnWidget::Kind::Caret) caret = &w;
    ASSERT_NE(caret, nullptr);
    EXPECT_NEAR(caret->bounds.center().x, 60, 3);
    EXPECT_GT(caret->bounds.size().y, 20);
}

TEST_F(InputFieldTest, ADisabledFieldTakesNoFocus) {
    field->interactable = false;
    Tap({240, 400});
    EXPECT_FALSE(field->isFocused());
    // Hiding a focused field ends its editing.
    field->interactable = true;
    Tap({240, 400});
    // Focus ends as soon as the object is hidden, with no frame run in between. The tap on the
    // disabled field started no editing, so just one end is reported.
    field->gameObject().SetActive(false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(canvas->focused(), nullptr);
    EXPECT_EQ(ended.size(), 1u);
}

// What the window queues reaches the focused field when its canvas runs, and only then; the
// canvas tells the window whether a field wants text, also when it goes away.
TEST_F(InputFieldTest, QueuedTextReachesOnlyAFocusedField) {
    namespace ti = engine::text_input;
    ti::BeginFrame();
    ti::PushText("lost");
    Frame();
    EXPECT_EQ(field->text, "");
    EXPECT_FALSE(ti::Wanted());

    ti::BeginFrame();
    Tap({240, 400});
    EXPECT_TRUE(ti::Wanted());
    ti::PushText("Zoë");
    ti::PushComposition("に");
    Frame();
    // "lost" does not turn up here: text queued while nothing has focus is not kept for the field
    // focused next.
    EXPECT_EQ(field->text, "Zoë");
    EXPECT_EQ(field->composition(), "に");

    ti::BeginFrame();
    ti::PushText("日");  // the input method commits
    // Text and keys keep their order in the queue: "日" goes in at the end, Home moves the caret,
    // then ">" lands in front.
    ti::PushKey(engine::EditKey::Home);
    ti::PushText(">");
    Frame();
    EXPECT_EQ(field->text, ">Zoë日");
    EXPECT_EQ(field->composition(), "");

    ti::BeginFrame();
    ti::PushKey(engine::EditKey::Enter);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(ti::Wanted());
    EXPECT_EQ(ended, (std::vector<std::string>{">Zoë日"}));

    ti::BeginFrame();
    Tap({240, 400});
    ASSERT_TRUE(ti::Wanted());
    // The canvas goes while its field still has focus, so no Enter or tap is there to withdraw the
    // wish for text.
    scene.Destroy(root);
    Frame();
    EXPECT_FALSE(ti::Wanted()) << "a canvas that goes away lets the text input stop";
}

} // namespace
