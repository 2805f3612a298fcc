// The characters page: a fresh installation's selection, the lists built one entry per step,
// buying and selecting heroes and boards, errors, bounds, and the catalogue's checks.
#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include <set>

#include "core/LocalTexts.h"
#include "engine/base/Content.h"
#include "progression/ChangeImageClick.h"
#include "progression/PageConstructHero.h"
#include "engine/render/Particles.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/widgets/Sprites.h"
#include "engine/widgets/Widgets.h"
#include "run/HeroController.h"
#include "run/HoverboardParts.h"
#include "run/MagnetController.h"
#include "tests/progression/PagesFixture.h"

namespace pagestest {
namespace {

// The helpers look objects up on each call and keep no pointers. Page dereferences what it finds,
// so the page must have its MainCamera with the component on it.
class CharactersPageTest : public PagesTest {
protected:
    PageConstructHero& Page() { return *heroes->Find("MainCamera")->GetComponent<PageConstructHero>(); }
    engine::GameObject* List(const char* name) { return heroes->FindDescendant(name); }
    // Presses the list entry of a code, as the player does.
    void Choose(const char* content, const std::string& code) {
        // The list must already be filled, and it grows by one entry per physics step, so tests
        // let time pass before choosing. FAIL returns from this helper only; the calling test goes
        // on after it.
        for (engine::GameObject* entry : List(content)->children())
            if (entry->GetComponent<ChangeImageClick>()->codeObject == code) return Tap(entry->parent(), entry->name());
        FAIL() << "no entry " << code;
    }
    // The same label shows a price, the owned or selected text, or an error, so the tests read the
    // state of the buy button from it.
    std::string Value(const char* tab) { return Text(heroes, std::string("Value") + tab); }
};

TEST_F(CharactersPageTest, AFreshInstallationOwnsAndUsesTheFirstHeroAndBoard) {
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::codeSkisUse, "001");
    EXPECT_EQ(Modules::listHeroUnlock, StringList{"001"});
    EXPECT_EQ(Modules::listSkisUnlock, StringList{"001"});
    ASSERT_EQ(Modules::listSkisUse.size(), 10u);
    Open(heroes);
    EXPECT_EQ(Value("Hero"), languages::LocalText("heroSelected"));
    ASSERT_TRUE(Page().heroChooseShow);
    EXPECT_EQ(Page().heroChooseShow->GetComponent<HeroController>()->idHero, "001");
    // rfind with position 0 can match only at the start, so this checks a prefix and leaves the
    // rest of the card free.
    EXPECT_EQ(Text(heroes, "NoteHero").rfind("Name: Max", 0), 0u) << Text(heroes, "NoteHero");
}

TEST_F(CharactersPageTest, ListsGrowOneEntryPerPhysicsStepAndMarkTheChosenOne) {
    Modules::codeHeroUse = "005";
    heroes->SetActive(true);
    // The page is started by hand so that the test itself runs every frame in which the list
    // grows.
    slots::CallOn(heroes->Find("MainCamera"), "CallStart");
    engine::GameObject* content = List("ContentHero");
    EXPECT_EQ(content->children().size(), 0u);
    std::size_t last = 0;
    // Seven heroes take seven steps of 0.02 seconds. The eighth step adds nothing and ends the
    // loading, which is why the flag is checked only after it.
    for (int step = 1; step <= 7; ++step) {
        loop.Frame(0.02);  // one physics step
        const std::size_t now = content->children().size();
        EXPECT_EQ(now, last + 1) << "step " << step;
        last = now;
    }
    loop.Frame(0.02);
    EXPECT_EQ(content->children().size(), 7u);
    // The index counts from 0, so hero 005 is at 4.
    EXPECT_EQ(Page().hero.indexChoose, 4);
    EXPECT_FALSE(Page().hero.mesLoadList);
    int selected = 0;
    // Adds up the flags, so the check below catches both no marked entry and more than one.
    for (engine::GameObject* entry : content->children()) selected += entry->GetComponent<ChangeImageClick>()->selected;
    EXPECT_EQ(selected, 1);
    // The preview turns.
    const float before = Page().heroChooseShow->localEulerAngles().y;
    Seconds(0.5);
    EXPECT_NE(Page().heroChooseShow->localEulerAngles().y, before);
}

TEST_F(CharactersPageTest, BuyingAHeroWithExactlyItsPriceSelectsItForGood) {
    // The coins equal the price, so a purchase must be allowed at equality and leave exactly 0.
    Modules::totalCoin = 15000;  // Stella's price
    Open(heroes);
    Seconds(0.3);
    Choose("ContentHero", "002");
    EXPECT_EQ(Value("Hero"), "15000");
    // Forgets the sounds of opening and choosing, so the count below covers the purchase alone.
    engine::audio::ClearPlayed();
    Tap(heroes, "ButtonCoinHero");
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(BuySounds(), 1) << "a purchase sounds like the shop's";
    EXPECT_EQ(Modules::codeHeroUse, "002");
    EXPECT_EQ(Value("Hero"), languages::LocalText("heroSelected"));
    EXPECT_EQ(Modules::statusGame, StatusGame::over) << "leaving rebuilds the menu with the new hero";
    // After the restart the values must come from what was saved, which shows that the purchase
    // was stored and not just held in memory.
    Restart();
    EXPECT_EQ(Modules::codeHeroUse, "002");
    EXPECT_EQ(Modules::listHeroUnlock, (StringList{"001", "002"}));
    EXPECT_EQ(Modules::totalCoin, 0);
}

TEST_F(CharactersPageTest, SelectingAnOwnedHeroIsFreeAndAnUnownedOneIsNeverGiven) {
    // Hero 003 is owned and 002 is not, and 100 coins are far below the 15000 that 002 costs.
    // Selecting 003 must therefore take nothing, and 002 must be refused.
    Modules::listHeroUnlock = {"001", "003"};
    Modules::totalCoin = 100;
    Open(heroes);
    Seconds(0.3);
    Choose("ContentHero", "003");
    EXPECT_EQ(Value("Hero"), languages::LocalText("heroUnlocked"));
    Tap(heroes, "ButtonCoinHero");
    EXPECT_EQ(Modules::codeHeroUse, "003");
    EXPECT_EQ(Modules::totalCoin, 100);

    Choose("ContentHero", "002");
    engine::audio::ClearPlayed();
    Tap(heroes, "ButtonCoinHero");
    EXPECT_EQ(Value("Hero"), languages::LocalText("heroNotEnough"));
    EXPECT_EQ(BuySounds(), 0);
    EXPECT_EQ(Modules::codeHeroUse, "003");
    // With a million coins this tap would buy the hero if it were handled, so the unchanged sum
    // shows that it was ignored.
    Modules::totalCoin = 1000000;
    Tap(heroes, "ButtonCoinHero");  // ignored while the error shows
    EXPECT_EQ(Modules::codeHeroUse, "003");
    EXPECT_EQ(Modules::totalCoin, 1000000);
    // By now the error has run out and the label is back to the price, with the hero still for
    // sale.
    Seconds(1.1);
    EXPECT_EQ(Value("Hero"), "15000");
    EXPECT_FALSE(Page().hero.showError);
}

TEST_F(CharactersPageTest, BoardsAreBoughtAndRiddenInThePreview) {
    Modules::totalCoin = 8000;
    Open(heroes);
    Tap(heroes, "TabSkis");
    // 0.3 seconds is 15 physics steps, enough for the ten boards at one entry per step.
    Seconds(0.3);
    EXPECT_EQ(List("ContentSkis")->children().size(), 10u);
    Choose("ContentSkis", "002");
    EXPECT_EQ(Value("Skis"), "8000");
    EXPECT_EQ(Text(heroes, "NoteSkis").rfind("Outspace SL", 0), 0u);
    // The board hangs in the preview hero before it is bought, so choosing alone is enough to try
    // it.
    ASSERT_TRUE(Page().heroChooseShow->FindDescendant("Skis")) << "the hero rides the board";
    Tap(heroes, "ButtonCoinSkis");
    EXPECT_EQ(Modules::codeSkisUse, "002");
    EXPECT_EQ(Modules::totalCoin, 0);
    Restart();
    EXPECT_EQ(Modules::codeSkisUse, "002");
    EXPECT_EQ(Modules::listSkisUnlock, (StringList{"001", "002"}));
}

// The boards the game rides are the catalogue's: each carries its small coin pull and the
// sparks of both edges for wall rides, not only its deck.
TEST_F(CharactersPageTest, EveryCatalogueBoardCarriesItsPullAndBothEdgesSparks) {
    ASSERT_EQ(Modules::listSkisUse.size(), 10u);
    for (TemplateSlot source : Modules::listSkisUse) {
        engine::GameObject* board = scene.Instantiate(*source);
        // Adds the board's name to every failure in this pass, as the checks are the same for all
        // ten.
        SCOPED_TRACE(board->name());
        EXPECT_NE(board->GetComponent<MagnetController>(), nullptr);
        auto* sparks = board->GetComponent<PlaySparksSkis>();
        ASSERT_NE(sparks, nullptr);
        for (const bool left : {true, false}) {
            // True must start SparksLeft and false SparksRight; checking each right after its call
            // ties the side to the argument.
            sparks->PlayParticle(left);
            const auto* edge = board->FindDescendant(left ? "SparksLeft" : "SparksRight");
            ASSERT_NE(edge, nullptr);
            EXPECT_TRUE(edge->GetComponent<engine::render::ParticleSystem>()->isPlaying());
        }
        scene.Destroy(board);
    }
}

// Each entry shows its own item: a picture per hero and per board, none shared, and the
// same pictures again when the page opens again (drawn once, not per visit).
TEST_F(CharactersPageTest, EveryEntryShowsAPictureOfItsOwnHeroOrBoard) {
    const auto pictures = [&](const char* content) {
        std::vector<std::string> sprites;
        for (engine::GameObject* entry : List(content)->children()) {
            // An entry without a picture gives an empty text and is not left out, so the result
            // keeps one item per entry in list order. Two such entries would merge in the set
            // below and bring its count under 17.
            engine::GameObject* picture = entry->Find("Picture");
            sprites.push_back(picture ? picture->GetComponent<engine::Image>()->sprite : "");
        }
        return sprites;
    };
    Open(heroes);
    Tap(heroes, "TabSkis");
    // 0.4 seconds is 20 physics steps, which covers the 7 heroes and 10 boards even if one list
    // had to wait for the other.
    Seconds(0.4);
    const std::vector<std::string> heroPictures = pictures("ContentHero"), boardPictures = pictures("ContentSkis");
    ASSERT_EQ(heroPictures.size(), 7u);
    ASSERT_EQ(boardPictures.size(), 10u);
    std::set<std::string> distinct(heroPictures.begin(), heroPictures.end());
    distinct.insert(boardPictures.begin(), boardPictures.end());
    // 7 heroes and 10 boards make 17; a picture shared within a list or between the two would
    // lower the count.
    EXPECT_EQ(distinct.size(), 17u) << "no two entries share a picture";
    for (const std::string& sprite : distinct) EXPECT_NE(engine::Sprites().Find(sprite), nullptr) << sprite;

    Tap(heroes, "ButtonHome");
    Seconds(0.5);
    Open(heroes);
    Tap(heroes, "TabSkis");
    Seconds(0.4);
    // The sprite names are compared in order, so a picture drawn anew under another name on the
    // second visit would fail here.
    EXPECT_EQ(pictures("ContentHero"), heroPictures);
    EXPECT_EQ(pictures("ContentSkis"), boardPictures);
}

// A preview made by a press shows its pose in the frame it appears in, never its rest pose.
TEST_F(CharactersPageTest, ANewPreviewIsPosedInItsFirstFrame) {
    Open(heroes);
    // A fresh installation previews 001, so going to 003 and back changes the hero at each press
    // and makes a new preview both times.
    for (const char* code : {"003", "001"}) {
        Choose("ContentHero", code);  // the preview is made in this tap's last frame
        const auto* figure = Page().heroChooseShow->GetComponentInChildren<engine::render::SkinnedMeshRenderer>();
        ASSERT_TRUE(figure && !figure->bones().empty()) << code;
        int moved = 0;
        // A bone counts as moved when its local rotation is more than 1 degree from none. One such
        // bone is enough, as a pose need not turn them all.
        for (const engine::GameObject* bone : figure->bones())
            moved += glm::angle(bone->localRotation()) > glm::radians(1.0f);
        EXPECT_GT(moved, 0) << code << ": every bone still at rest";
    }
}

// The description card mirrors to the right in Arabic: the preview must move to the left
// with it, never stand behind the card.
TEST_F(CharactersPageTest, ThePreviewStandsOnTheSideAwayFromTheDescriptionCard) {
    for (const int language : {0, 6}) {  // English, Arabic
        SCOPED_TRACE(language);
        Modules::indexLanguage = language;
        Open(heroes);
        // The card's side is measured against the middle of the page's canvas, so the check
        // follows the layout and needs no fixed positions.
        const float cardX = heroes->FindDescendant("NoteHero")->GetComponent<engine::RectTransform>()->CanvasBounds().center().x;
        const float middle = heroes->GetComponent<engine::RectTransform>()->CanvasBounds().center().x;
        // Seen from the stage camera, the preview stands to the right when the camera is to its left.
        const float previewSide = Page().heroChooseShow->localPosition().x - Page().stageCamera->localPosition().x;
        // Exactly one of the two may be true. In English the card is on the left and the preview
        // on the right, giving false and true; in Arabic both flip.
        EXPECT_NE(cardX > middle, previewSide > 0) << "card at x " << cardX;
        // Leaves the page so that the next pass opens it again in the other language.
        Tap(heroes, "ButtonHome");
        Seconds(0.5);
    }
}

TEST_F(CharactersPageTest, AHeroPastTheDescriptionTableShowsAnEmptyCard) {
    // Works on a copy of the last hero, so the catalogue's own template keeps its id and
    // description number.
    engine::ObjectTemplate extra = *Modules::listHeroUse.back();
    for (engine::ComponentSpec& component : extra.components)
        if (component.type == "HeroController") {
            component.params["idHero"] = "099";
            component.params["noteHero"] = 40;
        }
    // The list now points at a local object, so it has to be popped before the test returns. An
    // ASSERT between here and the pop could return early and leave a dangling pointer for later
    // tests.
    Modules::listHeroUse.push_back(&extra);
    Modules::codeHeroUse = "099";
    Open(heroes);
    EXPECT_EQ(Text(heroes, "NoteHero"), "");
    // The seven catalogue heroes and the added one: a missing description must not keep the hero
    // out of the list.
    EXPECT_EQ(List("ContentHero")->children().size(), 8u);
    Modules::listHeroUse.pop_back();
}

TEST(CharacterCatalogueTest, AMalformedEntryNamesTheFileAndTheField) {
    Content();  // the game's components are registered
    std::string error;
    const auto good = engine::content::ParseFile(engine::content::Folder() / "characters" / "characters.json", error);
    ASSERT_TRUE(good) << error;
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    // Each case puts one wrong value at a JSON pointer, and the message must name the same place,
    // with indexes counted from 0 in both. A null is present but of the wrong type, so it is
    // reported as not a text, not as missing. For a repeated id the later entry is named:
    // boards[1] takes the 001 that boards[0] already has.
    const Case cases[] = {
        {"/heroes/0/name", 7, "cat.json: heroes[0].name is not a text"},
        {"/heroes/1/iconSale", false, "cat.json: heroes[1].iconSale is not a text"},
        {"/heroes/2/audio", nlohmann::json::array(), "cat.json: heroes[2].audio is not a text"},
        {"/boards/0/costSkis", -5, "cat.json: boards[0].costSkis is not a number of at least 0"},
        {"/boards/3/noteSkis", "two", "cat.json: boards[3].noteSkis is not a number of at least 0"},
        {"/boards/9/mesh", nullptr, "cat.json: boards[9].mesh is not a text"},
        {"/boards/1/idSkis", "001", "cat.json: boards[1].idSkis is given twice"},
        {"/boards/2", "deck", "cat.json: boards[2] is not an object"},
        {"/seats/0/localScale", nlohmann::json::array({1, 2}), "cat.json: seats[0].localScale is not three numbers"},
        {"/seats/1/nameBoneAdd", 3, "cat.json: seats[1].nameBoneAdd is not a text"},
        {"/boards", nlohmann::json::array(), "cat.json: boards is not a list of entries"},
        {"/seats", nlohmann::json::object(), "cat.json: seats is not a list of entries"},
        {"/boardParts", 5, "cat.json: boardParts is not an object of components and children lists"},
        {"/boardParts/children", "sparks", "cat.json: boardParts is not an object of components and children lists"},
    };
    // The unchanged catalogue has to pass first; otherwise the refusals below could come from
    // something other than the value each case breaks.
    EXPECT_TRUE(ParseCharacterContent(*good, "cat.json", error)) << error;
    for (const Case& c : cases) {
        // Every case starts from a new copy, so it holds a single mistake and the message cannot
        // come from an earlier one.
        nlohmann::json broken = *good;
        broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
        // Cleared so that the text compared below can only have been written by this call.
        error.clear();
        EXPECT_FALSE(ParseCharacterContent(broken, "cat.json", error)) << c.pointer;
        EXPECT_EQ(error, c.message);
    }
    // A field left out is named too.
    const struct {
        const char* entry;
        const char* key;
        const char* message;
    } missing[] = {{"/heroes/4", "name", "cat.json: heroes[4].name is missing"},
                   {"/boards/5", "name", "cat.json: boards[5].name is missing"},
                   {"/boards/6", "costSkis", "cat.json: boards[6].costSkis is missing"}};
    for (const auto& m : missing) {
        nlohmann::json broken = *good;
        // Removes the key itself, unlike the null above, so the parser must tell an absent field
        // from one of the wrong type.
        broken[nlohmann::json::json_pointer(m.entry)].erase(m.key);
        EXPECT_FALSE(ParseCharacterContent(broken, "cat.json", error)) << m.entry;
        EXPECT_EQ(error, m.message);
    }
}

} // namespace
} // namespace pagestest
