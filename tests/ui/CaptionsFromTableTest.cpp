// Every text the player sees, on every page and dialog and in every language, comes from that
// language's text table: each drawn label is made of table entries of the language (or the
// names and codes of the language list, the game's name, or the catalogue's names of heroes
// and boards), numbers and signs, and nothing else. A caption left in a page file or in code shows up here as a word of no table entry.
#include <algorithm>
#include <functional>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/text/Utf8.h"
#include "progression/ListCharacterUse.h"
#include "tests/ui/PageMainGameFixture.h"
#include "core/SlotHelpers.h"
#include "ui/DialogBox.h"

namespace {

using pagetest::PageTest;

// Pictograms drawn with letters, the same in every language.
constexpr std::string_view kPictograms[] = {"ABC", "VS"};
// Labels that show data rather than captions: the challenge word the score service hands out.
constexpr std::string_view kDataLabels[] = {"ValueText"};

// The table's texts that may stand on screen in a language, longest first.
std::vector<std::string> ShownTexts(int language) {
    const languages::LanguageTable& table = languages::AllLanguages();
    std::vector<std::string> out{table.gameName};
    for (const auto& [key, rows] : table.texts)
        for (const languages::TextRow& row : rows) out.push_back(row[static_cast<std::size_t>(language)]);
    for (std::size_t i = 0; i < languages::kCount; ++i) {
        out.push_back(table.languages[i].name);
        out.emplace_back(languages::listLangShort[i]);
    }
    // The catalogue's names of heroes and boards, the same in every language, and the
    // initials their list entries show.
    for (std::size_t i = 0; i < Modules::listHeroUse.size() + Modules::listSkisUse.size(); ++i)
        for (const std::string& name : {list_character_use::HeroName(i), list_character_use::BoardName(i)})
            if (!name.empty()) out.insert(out.end(), {name, name.substr(0, 1)});
    std::string upper = table.gameName;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    out.push_back(upper);
    std::erase_if(out, [](const std::string& s) { return s.empty(); });
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return out;
}

// What is left of a text once every table entry is taken out: only digits and signs may stay.
std::string Leftover(std::string text, const std::vector<std::string>& shown) {
    for (std::string_view p : kPictograms)
        if (text == p) return {};
    for (const std::string& entry : shown)
        for (std::size_t at; (at = text.find(entry)) != std::string::npos;) text.replace(at, entry.size(), " ");
    std::string words;
    const std::u32string plain = engine::text::DecodeUtf8(text);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char32_t c = plain[i];
        const bool multiplier = c == U'x' && i + 1 < plain.size() && plain[i + 1] >= U'0' && plain[i + 1] <= U'9';
        const bool sign = c < 0x80 ? !std::isalpha(static_cast<int>(c)) || multiplier : std::u32string_view(U"✕✓★☺×…←→↑↓•").find(c) != std::u32string_view::npos;
        if (!sign) words += engine::text::EncodeUtf8(std::u32string(1, c));
    }
    return words;
}

class CaptionsFromTableTest : public PageTest {
protected:
    // Checks every label drawn this frame.
    void ExpectTableTexts(const std::string& screen) {
        RunFrames(2);
        engine::UiDrawList list;
        engine::BuildInterface(scene, list);
        int labels = 0;
        for (const engine::DrawnWidget& drawn : list.widgets()) {
            if (drawn.kind != engine::DrawnWidget::Kind::Text || drawn.text.empty()) continue;
            ++labels;
            if (std::ranges::find(kDataLabels, drawn.object->name()) != std::end(kDataLabels)) continue;
            EXPECT_EQ(Leftover(drawn.text, shown_), "")
                << languages::listLangShort[static_cast<std::size_t>(language_)] << ", " << screen << ": '" << drawn.text << "' on "
                << drawn.object->name() << " is not from the table";
        }
        EXPECT_GT(labels, 0) << screen;
    }
    void Close(engine::GameObject* box) {
        if (box) box->SetActive(false);
    }
    void ShowPage(engine::GameObject* shown) {
        ASSERT_NE(shown, nullptr);
        page->containMainGame->SetActive(false);
        shown->SetActive(true);
        slots::CallOn(Modules::GetChildGameObject(shown, "MainCamera"), "CallStart");
    }
    static void OpenOffer(engine::GameObject* box) {
        slots::CallOn(box, "StartShowMessage");
        dialogs::OpenDialog(box);
    }
    void WalkEveryScreen(int language) {
        language_ = language;
        Open();
        shown_ = ShownTexts(language);
        languages::ChangeLanguage(language);
        ExpectTableTexts("menu");

        struct Dialog {
            const char* name;
            std::function<void()> open;
            engine::GameObject* box;
        };
        const Dialog menuDialogs[] = {
            {"settings", [&] { page->ButtonSettingClick(); }, page->mesSetting},
            {"language list", [&] { slots::CallOn(page->mesSetting, "ButtonLanguageClick"); }, page->listLanguageBox},
            {"free boards", [&] { page->ButtonSkisMenuClick(); }, page->getSkisBox},
            {"free keys", [&] { page->ButtonKeyMenuClick(); }, page->getKeysBox},
            {"missions", [&] { page->ButtonMissionsClick(); }, page->missionsBox},
            {"challenge", [&] { page->ButtonChallengeClick(); }, page->challengeBox},
            {"rate", [&] { page->ButtonRateClick(); }, page->rateBox},
            {"log-in", [&] { page->ButtonShareFacebook(); }, page->loginFBBox},
            {"share", [&] { OpenOffer(page->shareFBBox); }, page->shareFBBox},
            {"invite", [&] { OpenOffer(page->inviteFBBox); }, page->inviteFBBox},
            {"online", [&] { page->ButtonOnlineClick(); }, page->findOpponentsBox},
            {"heroes", [&] { page->ButtonHeroClick(); }, page->containHeroConstruct},
            {"shop", [&] { page->ButtonShopClick(); }, page->containShopItem},
        };
        for (const Dialog& d : menuDialogs) {
            d.open();
            ExpectTableTexts(d.name);
            Close(d.box);
            Close(page->placeholderPage);
        }
        Close(page->mesSetting);
        page->ResetGame();

        for (engine::GameObject* shown : {page->containAchievement, page->containOpenBox, page->containHighScore}) {
            ShowPage(shown);
            ExpectTableTexts(shown->name());
            page->ResetGame();
        }

        page->ClickPlayGame(false);
        ASSERT_TRUE(RunUntil(StatusGame::play, 10));
        RunFrames(7 * 60);  // the score target shows once the friends' scores have been waited for
        ExpectTableTexts("run");
        page->ButtonPauseGameClick();
        ExpectTableTexts("pause");
        slots::CallOn(page->mesPauseGame, "ButtonCloseClick");
        RunFrames(20);
        ExpectTableTexts("resume countdown");
        RunFrames(5 * 60);
        for (engine::GameObject* box : {page->mesSaveMeBox, page->mesNotEnoughKey, page->bonusFirstBox}) {
            dialogs::OpenDialog(box);
            slots::CallOn(box, "StartShowMessage");
            ExpectTableTexts(box->name());
            Close(box);
        }
    }

private:
    int language_ = 0;
    std::vector<std::string> shown_;
};

TEST_F(CaptionsFromTableTest, English) { WalkEveryScreen(0); }
TEST_F(CaptionsFromTableTest, Russian) { WalkEveryScreen(1); }
TEST_F(CaptionsFromTableTest, French) { WalkEveryScreen(2); }
TEST_F(CaptionsFromTableTest, German) { WalkEveryScreen(3); }
TEST_F(CaptionsFromTableTest, Spanish) { WalkEveryScreen(4); }
TEST_F(CaptionsFromTableTest, Portuguese) { WalkEveryScreen(5); }
TEST_F(CaptionsFromTableTest, Arabic) { WalkEveryScreen(6); }
TEST_F(CaptionsFromTableTest, Japanese) { WalkEveryScreen(7); }
TEST_F(CaptionsFromTableTest, Korean) { WalkEveryScreen(8); }
TEST_F(CaptionsFromTableTest, Chinese) { WalkEveryScreen(9); }
TEST_F(CaptionsFromTableTest, Vietnamese) { WalkEveryScreen(10); }

} // namespace
