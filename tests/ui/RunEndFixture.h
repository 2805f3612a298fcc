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
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Widgets.h"
#include "run/CharacterContent.h"
#include "run/PickupRegistration.h"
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
        for (const char* file : {"saveme", "buykeys", "bonusfirst", "results", "openbox"}) {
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

class RunEndTest : public ::testing::Test {
protected:
    RunEndTest() {
        const RunEndContent& content = Content();
        engine::GameLoop::ResetClock();
        engine::SetFixedStart(engine::LocalDateTime{2026, 3, 7, 10, 30, 0});
        engine::GameRandom().Seed(3);
        engine::device::SetLanguage(engine::SystemLanguage::English);
        engine::device::SetScreen({480, 800});
        engine::input::Reset();
        engine::services::ResetCallCounts();
        loop.hooks().stepPhysics = [this](float dt) { physics.Step(dt); };
        loop.hooks().beforeFrame = [this] {
            for (const auto& [action, point] : pending_) engine::input::Push(action, point * canvas->scaleFactor());
            pending_.clear();
            if (back_) engine::input::PushBack();
            back_ = false;
        };

        engine::GameObject* root = scene.CreateObject("Interface");
        canvas = root->AddComponent<engine::Canvas>();
        mainPage = scene.CreateObject("MainPage", root);
        mainPage->AddComponent<engine::RectTransform>()->Stretch();
        const auto place = [&](const char* name) {
            const engine::ObjectTemplate* source = content.screens.Find(name);
            EXPECT_TRUE(source) << name;
            return source ? scene.Instantiate(*source, root) : nullptr;
        };
        saveMe = place("MessageSaveMe");
        buyKeys = place("MessageBuyKeys");
        bonusFirst = place("MessageBonusFirst");
        results = place("PageResults");
        openBox = place("PageOpenBox");
        Restart();
    }
    ~RunEndTest() override {
        Modules::Reset();
        engine::input::Reset();
        engine::SetFixedStart(std::nullopt);
    }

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

    void Frame() { loop.Frame(engine::GameLoop::kVirtualFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // A press and a release at a canvas point, one frame each.
    void TapAt(glm::vec2 point) {
        pending_ = {{engine::input::PointerAction::Press, point}};
        Frame();
        pending_ = {{engine::input::PointerAction::Release, point}};
        Frame();
    }
    // One frame with the back key pressed.
    void BackKey() {
        back_ = true;
        Frame();
    }
    // A tap at the middle of the named object below `root`, as laid out at the last frame.
    void Tap(engine::GameObject* root, const std::string& name) {
        engine::GameObject* target = root->FindDescendant(name);
        ASSERT_TRUE(target) << name;
        TapAt(target->GetComponent<engine::RectTransform>()->CanvasBounds().center());
    }
    // The text of the named label below `root`.
    static std::string Text(engine::GameObject* root, const std::string& name) {
        const engine::Label* label = slots::ChildLabel(root, name);
        return label ? label->text : "<no label " + name + ">";
    }
    MessageSaveMe& Offer() const { return *saveMe->GetComponent<MessageSaveMe>(); }
    PageResults& ResultsPage() const { return *results->Find("MainCamera")->GetComponent<PageResults>(); }
    int Calls(std::string_view service, std::string_view operation) const {
        return engine::services::CallCount(service, operation);
    }

    std::unique_ptr<engine::KeyValueStore> store = engine::OpenMemoryStore();
    engine::Scene scene;
    engine::PhysicsBridge physics{scene};
    engine::GameLoop loop{scene, store.get()};
    engine::Canvas* canvas = nullptr;
    engine::GameObject* mainPage = nullptr;
    engine::GameObject* saveMe = nullptr;
    engine::GameObject* buyKeys = nullptr;
    engine::GameObject* bonusFirst = nullptr;
    engine::GameObject* results = nullptr;
    engine::GameObject* openBox = nullptr;

private:
    std::vector<std::pair<engine::input::PointerAction, glm::vec2>> pending_;
    bool back_ = false;
};

} // namespace runendtest
