/*
 * Answers from a cache with one slot per language, filled on the first question about that
 * language, so its script is examined only once. An index outside the table reads left to right
 * instead of touching the array.
 */
#include "ui/InterfaceDirection.h"

#include <array>
#include <optional>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/text/Shaping.h"

engine::LayoutDirection LanguageDirection() {
    static std::array<std::optional<bool>, languages::kCount> rightToLeft;
    const int index = Modules::indexLanguage;
    if (index < 0 || index >= static_cast<int>(languages::kCount)) return engine::LayoutDirection::LeftToRight;
    std::optional<bool>& known = rightToLeft[static_cast<std::size_t>(index)];
    // A language's own name is written in its script.
    if (!known) known = engine::text::ReadsRightToLeft(languages::Language(index).name);
    return *known ? engine::LayoutDirection::RightToLeft : engine::LayoutDirection::LeftToRight;
}
