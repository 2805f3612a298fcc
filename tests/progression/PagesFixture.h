#pragma once
// The shop and the characters page in a test: the game state loaded from an in-memory store,
// a canvas holding a bare main page and the real pages of content/ui, published into their
// slots as the main page publishes them, and the game's characters. Taps go through the
// canvas like a player's, at the middle of a named widget.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameComponents.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Content.h"
#include "engine/render/RenderContent.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Widgets.h"
#include "progression/ListCharacterUse.h"
#include "run/CharacterContent.h"

namespace pagestest {

struct PagesContent {
    engine::TemplateLibrary screens;
    std::unique_ptr<CharacterContent> characters;
};
inline const PagesContent& Content() {
    static const std::unique_ptr<PagesContent> content = [] {
        RegisterGameComponents();
        auto loaded = std::make_unique<PagesContent>();
        EXPECT_EQ(engine::Sounds().LoadFolder(engine::content::Folder() / "sounds"), "");
        EXPECT_EQ(engine::render::LoadRenderContent(engine::content::Folder()), "");  // figures with their bones
        std::string error;
        loaded->characters = LoadCharacterContent(engine::content::Folder() / "characters" / "characters.json", error);
        EXPECT_TRUE(loaded->characters) << error;
        for (const char* file : {"shopitems", "constructhero", "openbox", "results", "freereward", "offers"}) {
            error =
                loaded->screens.LoadFile(engine::content::Folder() / "ui" / (std::string(file) + ".json"));
            EXPECT_EQ(error, "");
        }
        return loaded;
    }();
    return *content;
}

class PagesTest : public ::testing::Test {
protected:
    PagesTest() {
        const PagesContent& content = Content();
        engine::GameLoop::ResetClock();
        engine::GameRandom().Seed(3);
        engine::device::SetScreen({480, 800});
        engine::input::Reset();
        engine::services::ResetCallCounts();
        loop.hooks().stepPhysics = [this](float dt) { physics.Step(dt); };
        loop.hooks().beforeFrame = [this] {
            for (const auto& [action, point] : pending_) engine::input::Push(action, point * canvas->scaleFactor());
            pending_.clear();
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
        shop = place("PageShopItems");
        heroes = place("PageConstructHero");
        openBox = place("PageOpenBox");
        results = place("PageResults");
        Restart();
    }
    ~PagesTest() override {
        Modules::Reset();
        engine::input::Reset();
    }

    // A new process on the same store: initial values, the start-up load, the slots again.
    void Restart() {
        Modules::Reset();
        Modules::store = store.get();
        Modules::LoadDataSave();
        Modules::containMainGame = mainPage;
        Modules::containShopItem = shop;
        Modules::containOpenBox = openBox;
        Modules::containAchievement = results;
        Modules::containHeroConstruct = heroes;
        Modules::listHeroUse = Content().characters->heroes;
        std::string error;
        EXPECT_TRUE(list_character_use::Publish(engine::content::Folder() / "progression" / "catalogue.json", error)) << error;
    }

    // Opens a page as the main page's button does.
    void Open(engine::GameObject* page) {
        slots::SetShown(mainPage, false);
        page->SetActive(true);
        slots::CallOn(page->Find("MainCamera"), "CallStart");
        Seconds(0.3);  // the page's box has scaled in
    }

    void Frame() { loop.Frame(engine::GameLoop::kVirtualFrame); }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) Frame();
    }
    void Tap(engine::GameObject* root, const std::string& name) {
        engine::GameObject* target = root->FindDescendant(name);
        ASSERT_TRUE(target) << name;
        const glm::vec2 point = target->GetComponent<engine::RectTransform>()->CanvasBounds().center();
        pending_ = {{engine::input::PointerAction::Press, point}};
        Frame();
        pending_ = {{engine::input::PointerAction::Release, point}};
        Frame();
    }
    static std::string Text(engine::GameObject* root, const std::string& name) {
        const engine::Label* label = slots::ChildLabel(root, name);
        return label ? label->text : "<no label " + name + ">";
    }

    std::unique_ptr<engine::KeyValueStore> store = engine::OpenMemoryStore();
    engine::Scene scene;
    engine::PhysicsBridge physics{scene};
    engine::GameLoop loop{scene, store.get()};
    engine::Canvas* canvas = nullptr;
    engine::GameObject* mainPage = nullptr;
    engine::GameObject* shop = nullptr;
    engine::GameObject* heroes = nullptr;
    engine::GameObject* openBox = nullptr;
    engine::GameObject* results = nullptr;

private:
    std::vector<std::pair<engine::input::PointerAction, glm::vec2>> pending_;
};

} // namespace pagestest
