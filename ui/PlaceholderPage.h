#pragma once
// The page shown by a menu button whose own page is not part of the game yet: it names the
// page, says that it is not there yet, and its Back button closes it again, so no button of
// the menu is ever silently dead.
//
// Children by name: "Title" (label: the page's name), "Message" (label), "Caption" (label of
// the button that calls ButtonBackClick by name). Every text comes from the language table.
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

class PlaceholderPage : public engine::Component {
public:
    std::string shownPage;  // the text key of the page it stands in for, while open

    // Opens titled with the page's caption (a text key: "menuShop").
    void Open(std::string_view titleKey);
    void ButtonBackClick();
    std::span<const engine::NamedMethod> NamedMethods() const override;
};
