/*
 * Sets text and font together, so a text in a new language does not keep the former language's
 * font.
 */
#include "race/LobbyLabels.h"

#include "core/LocalTexts.h"
#include "core/SlotHelpers.h"
#include "engine/widgets/Widgets.h"

void SetLabel(engine::GameObject& root, std::string_view name, const std::string& text, char fontList) {
    if (engine::Label* label = slots::ChildLabel(&root, name)) {
        label->text = text;
        label->font = languages::LocalFont(fontList);
    }
}
