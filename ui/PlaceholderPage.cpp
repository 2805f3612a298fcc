#include "ui/PlaceholderPage.h"

#include "core/SlotHelpers.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "ui/DialogBox.h"
#include "ui/PageMainGameParts.h"

void PlaceholderPage::Open(std::string_view titleKey) {
    // The key is copied into an owned string, because the view may not outlive the call.
    shownPage = std::string(titleKey);
    dialogs::SetCaption(slots::ChildLabel(&gameObject(), "Title"), titleKey, 'A');
    dialogs::SetCaption(slots::ChildLabel(&gameObject(), "Message"), "otherPageLater", 'B');
    dialogs::SetCaption(slots::ChildLabel(&gameObject(), "Caption"), "otherBack", 'A');
    engine::log::Info("main page: the page '{}' is not built yet; the placeholder page says so", shownPage);
    gameObject().SetActive(true);
}

void PlaceholderPage::ButtonBackClick() {
    page_parts::ButtonSound();
    shownPage.clear();
    gameObject().SetActive(false);
}

// The table is static because the returned span only points at it.
std::span<const engine::NamedMethod> PlaceholderPage::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&PlaceholderPage::ButtonBackClick>("ButtonBackClick"),
    };
    return methods;
}
