#pragma once
// Small steps the main page's files share.
#include <string_view>

namespace engine {
class GameObject;
}

namespace page_parts {

// Writes a label's text; nothing for an object without a Label.
void SetText(engine::GameObject* object, std::string_view text);
// Plays the button sound every button plays before it acts.
void ButtonSound();

} // namespace page_parts
