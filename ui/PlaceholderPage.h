#pragma once
// The page shown by a menu button whose own page is not part of the game yet: it names the
// page, says that it is not there yet, and its Back button closes it again, so no button of
// the menu is ever silently dead.
//
// Children by name: "Title" (label: the page's name), "Message" (label); a button calls
// ButtonBackClick by name.
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

class PlaceholderPage : public engine::Component {
public:
    std::string shownPage;  // the page it stands in for, while open

    void Open(std::string_view pageName);
    void ButtonBackClick();
    std::span<const engine::NamedMethod> NamedMethods() const override;
};
