// What the characters page chooses is what the menu builds: the hero bought and its board,
// after Home, on the real main page.
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderContent.h"
#include "core/SlotHelpers.h"
#include "progression/PageConstructHero.h"
#include "run/HeroController.h"
#include "tests/ui/PageMainGameFixture.h"

namespace pagetest {
namespace {

TEST_F(PageTest, TheHeroAndBoardBoughtOnTheCharactersPageStandOnTheMenuAfterHome) {
    if (engine::render::Meshes().Find("board_002") < 0)
        ASSERT_EQ(engine::render::LoadRenderContent(engine::content::Folder()), "");  // figures with their bones
    Open();
    Modules::totalCoin = 15000 + 8000;
    page->ButtonHeroClick();
    engine::GameObject* characters = Modules::containHeroConstruct;
    ASSERT_TRUE(Shown(characters)) << "the characters page, not the placeholder";
    engine::GameObject* camera = characters->Find("MainCamera");
    auto* construct = camera->GetComponent<PageConstructHero>();
    ASSERT_TRUE(construct);
    RunFrames(30);
    // Choosing and buying through the page's own operations.
    construct->ButtonHeroClick("002");
    construct->ButtonCoinHeroClick();
    construct->ButtonBuySkisClick(false);
    construct->ButtonSkisClick("002");
    construct->ButtonCoinSkisClick();
    EXPECT_EQ(Modules::totalCoin, 0);
    construct->ButtonGoHomeClick();

    EXPECT_TRUE(Shown(page->containMainGame));
    EXPECT_FALSE(Shown(characters));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "the menu was rebuilt";
    HeroController* hero = MainHero();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->idHero, "002");
    ASSERT_TRUE(hero->mySkis);
    EXPECT_EQ(slots::TemplateText(*hero->mySkis, "SkisController", "idSkis"), "002");
    EXPECT_TRUE(Modules::GetChildGameObject(Modules::mainCharacter, "Skis")) << "the board stands under the hero";
}

} // namespace
} // namespace pagetest
