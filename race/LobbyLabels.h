#pragma once
// Writing the lobby dialogs' labels: a text in the current language's font list.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

// The descendant `name` of root shows `text` in font list 'A' (titles, buttons) or 'B'
// (running text); nothing when there is no such label.
void SetLabel(engine::GameObject& root, std::string_view name, const std::string& text, char fontList = 'A');
