#pragma once
// The game scene in a test: every component type registered, the screen templates and the
// character content loaded as the game loads them, and the "MainGame" screen copied into a
// scene on the virtual clock with physics and an in-memory store. There is no track pool, so
// the run scrolls nothing; the page, its menu, its HUD and the intro are the real ones.
#include <gtest/gtest.h>

#include "engine/web/WebBackend.h"

#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "engine/base/Content.h"
#include "engine/base/DateTime.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Widgets.h"
#include "flow/StartUpRegistration.h"
#include "progression/ListCharacterUse.h"
#include "run/CharacterContent.h"
#include "support/LabelText.h"
#include "ui/ListLanguage.h"
#include "ui/PageMainGame.h"

namespace pagetest {

struct GameContent {
    std::unique_ptr<engine::TemplateLibrary> screens;
    std::unique_ptr<CharacterContent> characters;
};

inline const GameContent& Content() {
    static const GameContent content = [] {
        RegisterGameComponents();
        GameContent loaded;
        std::string error;
        loaded.screens = LoadScreenTemplates(engine::content::Folder() / "ui", error);
        EXPECT_TRUE(loaded.screens) << error;
        loaded.characters = LoadCharacterContent(engine::content::Folder() / "characters" / "characters.json", error);
        EXPECT_TRUE(loaded.characters) << error;
        return loaded;
    }();
    if (!content.screens || !content.characters) throw std::runtime_error("no game content");
    return content;
}

class PageTest : public ::testing::Test {
protected:
    PageTest() {
        // No test reaches a real server by chance (one started by ./play listens at the default
        // address): tests that want replies script them.
        engine::web::UseOffline("offline: a test");
        const GameContent& content = Content();
        engine::GameLoop::ResetClock();
        engine::SetFixedStart(engine::LocalDateTime{2026, 6, 1, 12, 0, 0});
        engine::GameRandom().Seed(7);
        engine::services::ResetCallCounts();
        engine::input::Reset();
        engine::input::ResetControls();
        engine::device::SetScreen({480, 800});
        Modules::Reset();
        Modules::store = store.get();
        UsePageTemplates({content.screens.get(), &content.characters->library});
        loop.hooks().stepPhysics = [this](float dt) { physics.Step(dt); };
        loop.hooks().beforeFrame = [this] {
            if (backNextFrame_) engine::input::PushBack();
            backNextFrame_ = false;
            if (!script_) return;
            const double now = engine::Time().unscaledTime;
            script_->ObserveState(StatusGameName(Modules::statusGame), now);
            script_->Pump(now, {480, 800});
        };
    }
    ~PageTest() override {
        engine::web::UseBackend(nullptr);
        Modules::Reset();
        engine::input::Reset();
        engine::input::ResetControls();
        engine::SetFixedStart(std::nullopt);
    }

    // The game scene, loaded as on a first launch after the guide was done; its first frame
    // has run (the page has reset the game to the menu).
    void Open(const std::string& gameGuide = "NO") {
        list_character_use::Publish(*Content().characters);
        scene.Instantiate(*Content().screens->Find("MainGame"));
        Modules::gameGuide = gameGuide;
        page = MainPage();
        ASSERT_NE(page, nullptr);
        RunFrames(1);
    }
    void UseScript(const std::string& text) {
        auto parsed = engine::input::ParseScript(text);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        script_ = std::make_unique<engine::input::ScriptPlayer>(std::move(parsed.lines));
    }
    // One frame with the back key pressed.
    void PressBack() {
        backNextFrame_ = true;
        RunFrames(1);
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
    }
    // Frames until the state is reached, at most `seconds`; false if it never is.
    bool RunUntil(StatusGame status, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (Modules::statusGame == status) return true;
            RunFrames(1);
        }
        return Modules::statusGame == status;
    }
    static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }
    static std::string TextOf(const engine::GameObject* object) { return testsupport::TextOf(object); }

    std::unique_ptr<engine::KeyValueStore> store = engine::OpenMemoryStore();
    engine::Scene scene;
    engine::PhysicsBridge physics{scene};
    engine::GameLoop loop{scene, store.get()};
    PageMainGame* page = nullptr;

private:
    std::unique_ptr<engine::input::ScriptPlayer> script_;
    bool backNextFrame_ = false;
};

} // namespace pagetest
