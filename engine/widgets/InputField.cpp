/*
 * Edits a line of UTF-8 text at a caret held as a byte offset. Typing, composition and keys take
 * effect only between Focus and Unfocus, which also tell the canvas who holds the focus. Sync
 * copies the text, with any composition spliced in, to the child label. EmitCaret and
 * OnPointerDown then convert between byte offsets and the label's caret positions by counting code
 * points, so both depend on the label's current layout.
 */
#include "engine/widgets/InputField.h"

#include <cmath>
#include <limits>

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphics.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Sprites.h"
#include "engine/widgets/WidgetParams.h"

namespace engine {
namespace {

// Line feed, carriage return and tab fall below 0x20, and 0x2028 and 0x2029 are the Unicode line
// and paragraph separators, so neither typing nor pasting can break the line.
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029; }

} // namespace

Label* InputField::textLabel() const {
    GameObject* o = gameObject().FindDescendant("Text");
    return o ? o->GetComponent<Label>() : nullptr;
}

void InputField::Focus() {
    // Returning when already focused keeps the caret where it is; otherwise it would jump to the
    // end on each call.
    if (focused_ || !Usable()) return;
    if (Canvas* canvas = gameObject().GetComponentInParent<Canvas>()) canvas->SetFocus(this);
    focused_ = true;
    caret_ = text.size();
    focusTime_ = Time().unscaledTime;
}

void InputField::Unfocus() {
    if (!focused_) return;
    // The flag is cleared before the canvas and the callback are called, so if either calls
    // Unfocus again it returns at once and onEndEdit runs a single time. Unfinished composition is
    // dropped, not added to the text.
    focused_ = false;
    composition_.clear();
    if (Canvas* canvas = gameObject().GetComponentInParent<Canvas>()) canvas->ClearFocus(this);
    if (onEndEdit) onEndEdit(text);
}

std::size_t InputField::caret() const {
    // `text` is public and can shrink behind the caret, so the stored offset is corrected on each
    // read. Bytes of the form 10xxxxxx continue a character: in a two-byte "é", offset 1 steps
    // back to 0.
    std::size_t c = std::min(caret_, text.size());
    while (c > 0 && c < text.size() && (static_cast<unsigned char>(text[c]) & 0xC0) == 0x80) --c;
    return c;
}

void InputField::SetCaret(std::size_t byteOffset) {
    caret_ = byteOffset;
    // Reads the raw offset back through caret(), which clamps it and moves it to a code point
    // boundary.
    caret_ = caret();
}

void InputField::Changed() {
    focusTime_ = Time().unscaledTime;  // the caret shows while typing
    if (onValueChanged) onValueChanged(text);
}

void InputField::InsertText(std::string_view utf8) {
    if (!focused_ || !Usable()) return;
    // Arriving text ends the composition, even if filtering or the limit then leaves nothing to
    // insert.
    composition_.clear();
    std::u32string accepted;
    for (char32_t c : text::DecodeUtf8(utf8))
        if (!IsControl(c)) accepted.push_back(c);
    if (characterLimit > 0) {
        const std::size_t used = text::CountCodePoints(text);
        // With a limit of 10 and 8 code points used, only the first 2 new ones are kept. Text
        // already over the limit gives 0, since the unsigned subtraction would wrap round.
        const std::size_t room = used >= static_cast<std::size_t>(characterLimit) ? 0 : characterLimit - used;
        if (accepted.size() > room) accepted.resize(room);
    }
    if (accepted.empty()) return;
    const std::string bytes = text::EncodeUtf8(accepted);
    const std::size_t at = caret();
    text.insert(at, bytes);
    caret_ = at + bytes.size();
    Changed();
}

void InputField::SetComposition(std::string_view utf8) {
    if (!focused_) return;
    composition_.clear();
    for (char32_t c : text::DecodeUtf8(utf8))
        if (!IsControl(c)) text::AppendUtf8(composition_, c);
}

void InputField::PressKey(EditKey key) {
    if (!focused_ || !Usable()) return;
    // Every edit starts from the corrected offset, so erasing never begins in the middle of a
    // character.
    const std::size_t at = caret();
    switch (key) {
        case EditKey::Backspace:
            if (at > 0) {
                const std::size_t from = text::PreviousCodePoint(text, at);
                text.erase(from, at - from);
                caret_ = from;
                Changed();
            }
            break;
        case EditKey::Delete:
            if (at < text.size()) {
                text.erase(at, text::NextCodePoint(text, at) - at);
                Changed();
            }
            break;
        case EditKey::Left: caret_ = text::PreviousCodePoint(text, at); break;
        case EditKey::Right: caret_ = text::NextCodePoint(text, at); break;
        case EditKey::Home: caret_ = 0; break;
        case EditKey::End: caret_ = text.size(); break;
        // Enter ends the edit through Unfocus, which reports the text to onEndEdit.
        case EditKey::Enter: Unfocus(); break;
    }
    // Restarts the blink so the caret stays visible while it moves.
    focusTime_ = Time().unscaledTime;
}

void InputField::Sync() {
    if (Label* label = textLabel()) {
        label->richText = false;
        if (composition_.empty()) {
            label->text = text;
        } else {
            const std::size_t at = caret();
            // The composition is shown at the caret in the label only; `text` is not changed by
            // it.
            label->text = text.substr(0, at) + composition_ + text.substr(at);
        }
    }
    if (GameObject* placeholder = gameObject().FindDescendant("Placeholder")) {
        const bool show = text.empty() && composition_.empty();
        if (placeholder->activeSelf() != show) placeholder->SetActive(show);
    }
}

void InputField::EmitCaret(UiDrawList& list, const WidgetFrame& frame, const Label& label) const {
    if (!focused_) return;
    // The caret shows for the first half of each cycle: at a rate of 0.85 it is drawn for 0.425
    // seconds after focusTime_, then hidden for as long.
    if (caretBlinkRate > 0 && std::fmod(Time().unscaledTime - focusTime_, caretBlinkRate) >= caretBlinkRate * 0.5) return;
    const text::TextLayout& laid = label.layout();
    if (laid.carets.empty()) return;
    // Carets are indexed by code point, and the drawn one stands after the composition: 2 code
    // points before the caret and 3 composed give index 5. The clamp covers a layout with fewer
    // carets than the current text needs.
    const std::size_t index =
        std::min(text::CountCodePoints(std::string_view(text).substr(0, caret())) + text::CountCodePoints(composition_), laid.carets.size() - 1);
    const glm::vec2 at = laid.carets[index];
    const float half = caretWidth * frame.scale * 0.5f;
    // Layout positions are in pixels from the label's corner, so they are divided by the scale
    // before the move to the corner and on to the screen.
    const Affine2 toBox = frame.toScreen * Affine2::Translation(frame.rect.min) * Affine2::Scale(glm::vec2(1 / frame.scale));
    const glm::vec2 lo{at.x - half, at.y + laid.descender}, hi{at.x + half, at.y + laid.ascender};
    const Sprite& white = Sprites().White();
    const glm::vec2 corners[4] = {toBox.Apply(lo), toBox.Apply({hi.x, lo.y}), toBox.Apply(hi), toBox.Apply({lo.x, hi.y})};
    // All four corners sample one point of the white sprite, giving a flat colour.
    const glm::vec2 uv{white.rect.x + 1, white.rect.y + 1};
    const glm::vec2 uvs[4] = {uv, uv, uv, uv};
    const glm::vec4 c = caretColor * frame.tint;
    const glm::vec4 colors[4] = {c, c, c, c};
    // Taken before the quad is added, so the note points at the caret's first vertex.
    const std::uint32_t first = list.vertexCount();
    list.AddQuad(*white.bitmap, corners, uvs, colors);
    list.Note(gameObject(), DrawnWidget::Kind::Caret, first);
}

void InputField::OnPointerDown(const PointerInfo& info) {
    Selectable::OnPointerDown(info);
    if (!Usable()) return;
    // Must come before the caret is placed, since gaining focus puts it at the end of the text.
    Focus();
    const Label* label = textLabel();
    const auto* rt = label ? label->gameObject().GetComponent<RectTransform>() : nullptr;
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    // While text is being composed the label's carets include it, so their indices don't match
    // `text` and the tap leaves the caret alone.
    if (!label || !rt || !canvas || label->layout().carets.empty() || !composition_.empty()) return;
    // The caret goes to the character edge nearest the tap, on the nearest line.
    const glm::vec2 local = rt->toCanvas().Inverse().Apply(info.position);
    // Undoes the scaling EmitCaret applies, turning canvas units into the layout's pixels.
    const glm::vec2 inBox = (local - rt->rect().min) * canvas->scaleFactor();
    const std::vector<glm::vec2>& carets = label->layout().carets;
    std::size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < carets.size(); ++i) {
        // The weight makes the line decide first: one pixel of vertical distance counts as much as
        // 1000 horizontal ones.
        const float d = std::abs(carets[i].x - inBox.x) + 1000 * std::abs(carets[i].y - inBox.y);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    // (Only when the label shows the field's text as it is now.)
    if (text::CountCodePoints(text) + 1 == carets.size()) caret_ = text::OffsetOfCodePoint(text, best);
}

void InputField::OnDisable() {
    // Unfocusing first makes the canvas release the field and reports the text through onEndEdit
    // even when it is disabled during an edit.
    Unfocus();
    Selectable::OnDisable();
}

void InputField::Configure(Params& p) {
    ConfigureSelectable(p);
    p.ReadOptional("text", text);
    p.ReadOptional("characterLimit", characterLimit);
    p.ReadOptional("caretBlinkRate", caretBlinkRate);
    p.ReadOptional("caretWidth", caretWidth);
    ReadColor(p, "caretColor", caretColor);
}

} // namespace engine
