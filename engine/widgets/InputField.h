#pragma once
// A one-line text field. A tap focuses it (and puts the caret at the nearest character);
// while focused, text arrives as UTF-8 strings (typed keys and IME commits alike), text still
// being composed by an IME is shown at the caret without being part of `text`, and editing
// keys move the caret or delete by whole code points. Its child label "Text" shows the text
// (mark-up off); "Placeholder" shows while the field is empty.
#include <functional>
#include <string>
#include <string_view>

#include "engine/widgets/DrawList.h"
#include "engine/widgets/Selectables.h"

namespace engine {

class Label;
struct WidgetFrame;

class InputField : public Selectable {
public:
    std::string text;
    int characterLimit = 0;      // in code points; 0 for none
    float caretBlinkRate = 0.85f;  // seconds per blink cycle; 0 for a steady caret
    float caretWidth = 2;        // reference pixels
    glm::vec4 caretColor{0.15f, 0.18f, 0.3f, 1};
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;   // on losing focus or Enter

    InputField() { pressedScale = 1; }

    bool isFocused() const { return focused_; }
    void Focus();
    void Unfocus();

    void InsertText(std::string_view utf8);
    void SetComposition(std::string_view utf8);
    const std::string& composition() const { return composition_; }
    void PressKey(EditKey key);

    // The caret as a byte offset into `text`, always on a code point boundary.
    std::size_t caret() const;
    void SetCaret(std::size_t byteOffset);

    Label* textLabel() const;
    void Sync() override;
    // Draws the caret over the text label's glyphs (the canvas calls it after the label).
    void EmitCaret(UiDrawList& list, const WidgetFrame& labelFrame, const Label& label) const;

    void OnPointerDown(const PointerInfo& info) override;
    void OnDisable() override;
    void Configure(Params& p) override;

private:
    void Changed();
    std::string composition_;
    std::size_t caret_ = 0;
    bool focused_ = false;
    double focusTime_ = 0;
};

} // namespace engine
