#pragma once
// The game's item panel templates (content/ui/itempanels.json), loaded once with the item
// panel components registered, and a helper that publishes them as the main page does.
#include <gtest/gtest.h>

#include <memory>

#include "core/Modules.h"
#include "engine/base/Content.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Registration.h"
#include "ui/ItemPanelRegistration.h"

namespace itempaneltest {

inline const engine::TemplateLibrary& ItemPanelTemplates() {
    static const std::unique_ptr<engine::TemplateLibrary> library = [] {
        engine::RegisterEngineComponents();
        RegisterItemPanelComponents();
        auto loaded = std::make_unique<engine::TemplateLibrary>();
        const std::string error = loaded->LoadFile(engine::content::Folder() / "ui" / "itempanels.json");
        EXPECT_EQ(error, "");
        return loaded;
    }();
    return *library;
}

// The timer panel templates into the game state's slots.
inline void PublishTimerPanels() {
    Modules::panelShowEatItemsLeft = ItemPanelTemplates().Find("panelShowEatItemsLeft");
    Modules::panelShowEatItemsRight = ItemPanelTemplates().Find("panelShowEatItemsRight");
    ASSERT_NE(Modules::panelShowEatItemsLeft, nullptr);
    ASSERT_NE(Modules::panelShowEatItemsRight, nullptr);
}

} // namespace itempaneltest
