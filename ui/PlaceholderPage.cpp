#include "ui/PlaceholderPage.h"

#include "core/SlotHelpers.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "ui/PageMainGameParts.h"

void PlaceholderPage::Open(std::string_view pageName) {
    shownPage = std::string(pageName);
    if (engine::Label* title = slots::ChildLabel(&gameObject(), "Title")) title->text = shownPage;
    if (engine::Label* message = slots::ChildLabel(&gameObject(), "Message"))
        message->text = "This page is not there yet.\nIt comes with a later version of the game.";
    engine::log::Info("main page: '{}' is not built yet; the placeholder page says so", shownPage);
    gameObject().SetActive(true);
}

void PlaceholderPage::ButtonBackClick() {
    page_parts::ButtonSound();
    shownPage.clear();
    gameObject().SetActive(false);
}

std::span<const engine::NamedMethod> PlaceholderPage::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&PlaceholderPage::ButtonBackClick>("ButtonBackClick"),
    };
    return methods;
}
