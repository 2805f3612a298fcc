#pragma once
// The shop and the characters page in a test: the game state loaded from an in-memory store,
// a canvas holding a bare main page and the real pages of content/ui, published into their
// slots as the main page publishes them, and the game's characters. Taps go through the
// canvas like a player's, at the middle of a named widget.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Content.h"
#include "engine/render/RenderContent.h"
#include "engine/scene/ObjectTemplate.h"
#include "progression/ListCharacterUse.h"
#include "run/CharacterContent.h"
#include "support/ScreensFixture.h"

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

class PagesTest : public testsupport::ScreensFixture {
protected:
    PagesTest() {
        const engine::TemplateLibrary& screens = Content().screens;
        shop = Place(screens, "PageShopItems");
        heroes = Place(screens, "PageConstructHero");
        openBox = Place(screens, "PageOpenBox");
        results = Place(screens, "PageResults");
        for (const char* name : {"Source0", "Source1", "Source2"})
            sources_.push_back(scene.CreateObject(name)->AddComponent<engine::AudioSource>());
        Restart();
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
        Modules::audioSource = sources_;
        list_character_use::Publish(*Content().characters);
    }

    // Opens a page as the main page's button does.
    void Open(engine::GameObject* page) {
        slots::SetShown(mainPage, false);
        page->SetActive(true);
        slots::CallOn(page->Find("MainCamera"), "CallStart");
        Seconds(0.3);  // the page's box has scaled in
    }

    // Times the purchase sound has played since the last ClearPlayed.
    static int BuySounds() {
        int n = 0;
        for (const engine::PlayedSound& s : engine::audio::Played()) n += s.clip == "shop_buy";
        return n;
    }

    engine::GameObject* shop = nullptr;
    engine::GameObject* heroes = nullptr;
    engine::GameObject* openBox = nullptr;
    engine::GameObject* results = nullptr;

private:
    std::vector<engine::AudioSource*> sources_;
};

} // namespace pagestest
