#pragma once
// The end of a run in a test: the game state loaded from an in-memory store on a fixed date,
// a canvas holding a bare main page and the real dialogs and pages of content/ui, published
// into their slots as the main page publishes them, and the game's characters for the hero's
// pose. Taps go through the canvas like a player's, at the middle of a named widget.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/base/Content.h"
#include "engine/base/DateTime.h"
#include "engine/device/Device.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Registration.h"
#include "engine/sdk/ServiceCalls.h"
#include "run/CharacterContent.h"
#include "run/PickupRegistration.h"
#include "support/ScreensFixture.h"
#include "ui/DialogRegistration.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageResults.h"
#include "ui/RunEndRegistration.h"

namespace runendtest {

// The run-end templates of content/ui and the game's characters, loaded once.
struct RunEndContent {
    engine::TemplateLibrary screens;
    std::unique_ptr<CharacterContent> characters;
};
inline const RunEndContent& Content() {
    static const std::unique_ptr<RunEndContent> content = [] {
        RegisterGameComponents();
        auto loaded = std::make_unique<RunEndContent>();
        for (const char* file : {"saveme", "buykeys", "bonusfirst", "results", "openbox", "login"}) {
            const std::string error =
                loaded->screens.LoadFile(engine::content::Folder() / "ui" / (std::string(file) + ".json"));
            EXPECT_EQ(error, "");
        }
        std::string error;
        loaded->characters =
            LoadCharacterContent(engine::content::Folder() / "characters" / "characters.json", error);
        EXPECT_TRUE(loaded->characters) << error;
        return loaded;
    }();
    return *content;
}

class RunEndTest : public testsupport::ScreensFixture {
protected:
    RunEndTest() {
        const engine::TemplateLibrary& screens = Content().screens;
        engine::SetFixedStart(engine::LocalDateTime{2026, 3, 7, 10, 30, 0});
        engine::device::SetLanguage(engine::SystemLanguage::English);
        saveMe = Place(screens, "MessageSaveMe");
        buyKeys = Place(screens, "MessageBuyKeys");
        bonusFirst = Place(screens, "MessageBonusFirst");
        results = Place(screens, "PageResults");
        openBox = Place(screens, "PageOpenBox");
        loginBox = Place(screens, "MessageLoginFB");
        Restart();
    }
    ~RunEndTest() override { engine::SetFixedStart(std::nullopt); }

    // A new process on the same store and the same screens: initial values, the start-up
    // load, and the slots published again.
    void Restart() {
        Modules::Reset();
        Modules::store = store.get();
        Modules::LoadDataSave();
        Modules::containMainGame = mainPage;
        Modules::mesSaveMeBox = saveMe;
        Modules::mesNotEnoughKey = buyKeys;
        Modules::bonusFirstBox = bonusFirst;
        Modules::containAchievement = results;
        Modules::containOpenBox = openBox;
        Modules::loginFBBox = loginBox;
        Modules::listHeroUse = Content().characters->heroes;
    }

    // A crash that may be revived, as the hero hands it over: the game over, the save-me
    // dialog shown and opened, its offer started.
    void Crash() {
        Modules::statusGame = StatusGame::over;
        slots::SetShown(Modules::mesSaveMeBox, true);
        slots::FireTrigger(Modules::mesSaveMeBox, "TriOpen");
        Modules::mesSaveMeBox->GetComponent<MessageSaveMe>()->StartShowMessage();
    }

    MessageSaveMe& Offer() const { return *saveMe->GetComponent<MessageSaveMe>(); }
    PageResults& ResultsPage() const { return *results->Find("MainCamera")->GetComponent<PageResults>(); }
    int Calls(std::string_view service, std::string_view operation) const {
        return engine::services::CallCount(service, operation);
    }

    engine::GameObject* saveMe = nullptr;
    engine::GameObject* buyKeys = nullptr;
    engine::GameObject* bonusFirst = nullptr;
    engine::GameObject* results = nullptr;
    engine::GameObject* openBox = nullptr;
    engine::GameObject* loginBox = nullptr;
};

} // namespace runendtest
