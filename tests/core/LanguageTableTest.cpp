// The eleven-language text table: the shipped file loads, holds every key the screens ask
// for, and keeps each translation's mark-up in step with its English text; malformed tables
// are refused with the file and the field named; composed texts come out whole.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/Languages.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Content.h"
#include "support/TempPath.h"

namespace {

using languages::kCount;
using languages::LanguageTable;
using languages::TextRow;
using nlohmann::json;

// SKYLINE_CONTENT_DIR is set by the build, so these tests read the real content file and an edit
// to a translation can make them fail.
const std::filesystem::path kTablePath = std::filesystem::path(SKYLINE_CONTENT_DIR) / languages::kTableFile;

// Parses the file anew on each call, so a caller may change its copy freely. A missing or
// malformed file makes json::parse throw, which ends the calling test with an exception.
json TableJson() {
    std::ifstream in(kTablePath);
    return json::parse(in);
}

// The raw rows of the file (placeholders not yet filled), with a readable name each.
std::vector<std::pair<std::string, TextRow>> RawRows() {
    std::string error;
    // The parse is run for its checks only. The rows are taken from the JSON itself, and the
    // lookups by language code below rely on each entry holding all kCount codes.
    const std::optional<LanguageTable> table = languages::ParseLanguageTable(TableJson(), "raw", 0, error);
    EXPECT_TRUE(table) << error;
    std::vector<std::pair<std::string, TextRow>> rows;
    // The texts are kept in a named object because items() refers to the object it walks; called
    // on the temporary from TableJson(), it would leave the loop reading destroyed data.
    const json texts = TableJson()["texts"];
    for (const auto& [key, value] : texts.items()) {
        // A key holds either one object of texts by language code or an array of such objects.
        // Wrapping the single object in a one-element list lets the same loop handle both.
        const std::vector<json> entries = value.is_array() ? value.get<std::vector<json>>() : std::vector<json>{value};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            TextRow row;
            for (std::size_t l = 0; l < kCount; ++l) row[l] = entries[i][std::string(languages::listLangShort[l])];
            // Entries of an array get their position in the name, such as "otherNameItemBonus[2]",
            // while a single text keeps the bare key. The list of words shared with English
            // further down uses these same names.
            rows.emplace_back(value.is_array() ? key + "[" + std::to_string(i) + "]" : key, row);
        }
    }
    return rows;
}

// What has to match between a translation and its English text: placeholders, colour tags
// (in order, with their colours) and the number of line breaks.
struct Markup {
    std::vector<std::string> placeholders, tags;
    long lineBreaks = 0;
    // The defaulted comparison covers each member in turn, so a member added here becomes part of
    // what translations must match.
    bool operator==(const Markup&) const = default;
};

// Collects the mark-up with two regular expressions. Placeholders are letters in braces, such as
// {count}; tags are <color>, </color> or a colour given in lower-case letters, such as
// <color=red>. Braces or tags of another form are not collected and so are not compared.
Markup MarkupOf(const std::string& text) {
    Markup m;
    static const std::regex placeholder(R"(\{[A-Za-z]+\})"), tag(R"(</?color(=[a-z]+)?>)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        m.placeholders.push_back(it->str());
    // Word order differs between languages, so placeholders are sorted before comparing: "{a} of
    // {b}" equals "{b} of {a}", while a placeholder used twice still has to appear twice. Tags
    // stay in text order, since an opening and a closing tag cannot trade places.
    std::sort(m.placeholders.begin(), m.placeholders.end());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it)
        m.tags.push_back(it->str());
    m.lineBreaks = std::count(text.begin(), text.end(), '\n');
    return m;
}

// Used for failure messages, where both sides are printed in the same form. A text "GET {count}"
// followed by one line break gives "placeholders {count}; tags; 1 line breaks".
std::string Describe(const Markup& m) {
    std::ostringstream out;
    out << "placeholders";
    for (const auto& p : m.placeholders) out << " " << p;
    out << "; tags";
    for (const auto& t : m.tags) out << " " << t;
    out << "; " << m.lineBreaks << " line breaks";
    return out.str();
}

// The check runs one way: a listed key must be in the table, but a table key absent from this list
// passes. Misses are reported together, because EXPECT_TRUE lets the loop go on.
TEST(LanguageTable, TheShippedTableHoldsEveryKeyOfTheGame) {
    // The keys of every screen, those built and those still to come.
    const std::vector<std::string> keys = {
        "menuWaitMoment", "menuTapToPlay", "menuGetFree", "menuOn", "menuOff", "menuLow", "menuMedium", "menuHigh",
        "menuFriend", "menuCountry", "menuApply", "menuCancel", "menuUpVideo", "menuMissions", "menuChallenge",
        "menuTitleMissions", "menuTitleChallenge", "menuNoMissions", "menuNoChallenge", "menuNoteMissions",
        "menuNoteChallenge", "menuTopRun", "menuHero", "menuShop", "menuOnline", "menuPlay", "menuGetHoverboard",
        "menuGetKeys", "menuShare", "menuButtonShare", "menuNoteShare", "menuInvite", "menuButtonInvite",
        "menuNoteInvite", "menuFindOpponents", "menuRate", "menuButtonRate", "menuNoteRate", "menuNoteHoverboard",
        "menuNoteKeys", "menuPleaseWait", "menuClickView", "menuSetting", "menuLanguage", "menuBGMusic",
        "menuActionSound", "menuLevelEffect", "menuSkyEffect", "menuSensitivity", "menuSpeedJump", "menuCompititor",
        "menuCurvedWorld", "menuPrivacyPolicy", "menuQuitGame", "menuInforDetail", "menuInforStart", "menuInforEnd",
        "menuMessageInvite", "menuTitleInvite",
        "playBonus", "playRoad", "playWinTop", "playLoseTop", "playWinDown", "playLoseDown", "playYouWin",
        "playYouLose", "playCoins", "playWinXTimes", "playBonusTitle", "playBonusButton", "playBonusContent",
        "playHighScore", "playSwipeLeft", "playSwipeRight", "playSwipeUp", "playSwipeDown", "playUseHoverboard",
        "playUseHoverbike", "playBeginMove", "playSaveMe", "playSetting", "playGoHome", "playStartIn", "playKeyNeed",
        "heroCharacters", "heroHoverboard", "heroNotEnough", "heroSelected", "heroUnlocked", "heroInfoHero",
        "heroInfoHoverboard",
        "topScore", "topNoName", "topDoubleCoin", "topLoading", "topTopFriend", "topTopCountry", "topTopWorld",
        "topTopMultiplayer", "topLoginFacebook", "topNoteGetStart", "topNoteGetEnd",
        "shopButtonBuy", "shopBuyItem", "shopUpgrades", "shopSingleUse", "shopTotal", "shopUseRight", "shopNotEnough",
        "shopMaxLevel", "shopMaxNumber", "shopHoverboard", "shopChestBox", "shopHeadStart", "shopScoreBooster",
        "shopJetpack", "shopSneaker", "shopCoinMagnet", "shop2xMultiplier", "shopHoverbike", "shopDetailUpgrades",
        "shopDetailHoverboard", "shopDetailChestbox", "shopDetailHeadstart", "shopDetailScoreBooster",
        "otherNewHighScore", "otherTapContinue", "otherTapOpen", "otherNameItemBonus", "otherInfoItemBonus",
        "notifiTitle", "notifiContent",
        "privacyTitle", "privacyNotice", "privacyPolicy", "privacyAccept", "privacyRefuse", "privacyWithdrawn",
        "privacyQuit"};
    const LanguageTable& table = languages::AllLanguages();
    for (const std::string& key : keys) EXPECT_TRUE(table.texts.contains(key)) << key;

    // One card per hero, board and prize.
    const std::pair<const char*, std::size_t> cards[] = {
        {"heroInfoHero", 7}, {"heroInfoHoverboard", 10}, {"otherNameItemBonus", 5}, {"otherInfoItemBonus", 5}};
    // at() throws on a missing key, so a missing card ends the test here instead of adding one
    // more failed expectation.
    for (const auto& [key, count] : cards) EXPECT_EQ(table.texts.at(key).size(), count) << key;
}

// Complements the fixed list above by scanning the sources, so a key newly named in code or in a
// screen file is checked without anyone adding it by hand.
TEST(LanguageTable, EveryKeyTheCodeAndTheScreensNameIsInTheTable) {
    // Text keys named in the game's sources and screen files: string literals with a key
    // prefix, leaving out the names of content and trace fields ("heroLayer", "playAudio").
    const std::filesystem::path root = std::filesystem::path(SKYLINE_CONTENT_DIR).parent_path();
    // Group 2 is the key. Group 1 matches when the literal follows Read(, ReadOptional(, contains(
    // or [, and group 4 when a colon follows; either one marks a field name, and the literal is
    // dropped. LocalText("menuPlay") matches neither group and is kept. A capital or digit must
    // follow the prefix, so "shop2xMultiplier" counts and "shopping" does not.
    static const std::regex literal(R"re((Read\(|ReadOptional\(|contains\(|\[)?"((menu|play|hero|top|shop|other|notifi|privacy)[A-Z0-9]\w*)"(\s*:)?)re");
    std::set<std::string> used;
    // The tests folder is not scanned, so keys that are wrong on purpose, such as "menuNoSuchKey",
    // do not end up in the set. A new source folder has to be added here to be covered.
    for (const char* folder : {"core", "run", "track", "progression", "ui", "online", "race", "services", "autopilot", "app",
                               "content/ui"}) {
        // recursive_directory_iterator throws on a path that does not exist, so a folder that is
        // absent is passed over.
        if (!std::filesystem::exists(root / folder)) continue;
        for (const auto& file : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = file.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
            // A new stream for each file: streaming an empty file sets the fail bit, which would
            // make a shared stream refuse the files after it.
            std::stringstream text;
            text << std::ifstream(file.path()).rdbuf();
            // The text needs a name of its own because the regex iterators and their matches point
            // into it for the whole loop.
            const std::string s = text.str();
            for (auto it = std::sregex_iterator(s.begin(), s.end(), literal); it != std::sregex_iterator(); ++it)
                if (!(*it)[1].matched && !(*it)[4].matched) used.insert((*it)[2].str());
        }
    }
    const LanguageTable& table = languages::AllLanguages();
    // Without this check a wrong root folder would leave the set empty, and the loop below would
    // pass without having looked at anything.
    EXPECT_THAT(used, ::testing::Contains("privacyAccept")) << "the scan sees the screen files";
    for (const std::string& key : used) EXPECT_TRUE(table.texts.contains(key)) << "no texts for \"" << key << "\"";
}

// Works on the raw rows, because in a loaded table the filled placeholders could no longer be
// compared. Row 0 is English, the reference, so the loop over languages starts at 1.
TEST(LanguageTable, TranslationsKeepThePlaceholdersTagsAndLineBreaksOfEnglish) {
    for (const auto& [name, row] : RawRows()) {
        const Markup english = MarkupOf(row[0]);
        for (std::size_t l = 1; l < kCount; ++l)
            EXPECT_TRUE(MarkupOf(row[l]) == english)
                << name << " in " << languages::listLangShort[l] << ": " << Describe(MarkupOf(row[l])) << " where English has "
                << Describe(english);
    }
}

// The comparison is strict both ways. A translation equal to English fails unless it is listed,
// and a listed one fails as soon as it differs, so an entry for a text in the table cannot go
// stale. "*" stands for all ten translations.
TEST(LanguageTable, TranslationsDifferFromEnglishExceptTheWordsThatAreTheSame) {
    // Names and words these languages share with English.
    const std::set<std::pair<std::string, std::string>> same = {
        {"notifiTitle", "*"},          {"menuMissions", "FR"},   {"menuShop", "DE"},
        {"menuOnline", "DE"},          {"menuOnline", "PT"},     {"playBonus", "DE"},
        {"shopJetpack", "FR"},         {"shopJetpack", "DE"},    {"shopHoverboard", "DE"},
        {"otherNameItemBonus[2]", "DE"}, {"menuNo", "ES"},     {"raceVersus", "*"},
        {"raceStart", "DE"}};
    for (const auto& [name, row] : RawRows())
        for (std::size_t l = 1; l < kCount; ++l) {
            const std::string code(languages::listLangShort[l]);
            const bool allowed = same.contains({name, code}) || same.contains({name, "*"});
            EXPECT_EQ(row[l] == row[0], allowed) << name << " in " << code << ": \"" << row[l] << "\"";
        }
}

// LocalFont and LocalText take the language from the global Modules::indexLanguage, so the test
// writes it directly and the Reset at the end puts it back for the tests that follow.
TEST(LanguageTable, LanguagesNameThemselvesAndCarryTheirFontLists) {
    const LanguageTable& table = languages::AllLanguages();
    EXPECT_EQ(table.gameName, "Skyline Sprint");
    EXPECT_EQ(table.languages[0].name, "English");
    EXPECT_EQ(table.languages[3].name, "Deutsch");
    EXPECT_EQ(table.languages[7].name, "日本語");
    for (int i = 0; i < static_cast<int>(kCount); ++i) {
        Modules::indexLanguage = i;
        EXPECT_EQ(languages::LocalFont('A'), table.languages[static_cast<std::size_t>(i)].fontA);
        EXPECT_EQ(languages::LocalFont('B'), table.languages[static_cast<std::size_t>(i)].fontB);
    }
    Modules::indexLanguage = 6;
    EXPECT_EQ(languages::LocalFont('B'), "B/SA");
    Modules::indexLanguage = 42;  // out of range: English
    EXPECT_EQ(languages::LocalFont('A'), "A");
    EXPECT_EQ(languages::LocalText("menuPlay"), "PLAY");
    Modules::Reset();
}

TEST(LanguageTable, ComposedTextsComeOutWhole) {
    std::string error;
    // The 450 is the amount that has to show up in every invite text; an unusual number makes it
    // clear that the text took the argument.
    const std::optional<LanguageTable> table = languages::ParseLanguageTable(TableJson(), "t", 450, error);
    // An ASSERT, since the table is dereferenced right below.
    ASSERT_TRUE(table) << error;
    for (std::size_t l = 0; l < kCount; ++l) {
        const std::string& invite = table->texts.at("menuNoteInvite")[0][l];
        EXPECT_THAT(invite, ::testing::HasSubstr("450")) << languages::listLangShort[l];
        EXPECT_EQ(table->texts.at("notifiTitle")[0][l], "Skyline Sprint");
        for (const char* key : {"menuInforDetail", "menuInforEnd", "privacyNotice"})
            EXPECT_THAT(table->texts.at(key)[0][l], ::testing::HasSubstr("Skyline Sprint")) << key;
        for (const auto& [key, rows] : table->texts)
            for (const TextRow& row : rows) {
                // Only the count a caption fills in is left in braces.
                std::string rest = row[l];
                // "{count}" is 7 characters long. The loop removes each occurrence, so any brace
                // still found afterwards belongs to a placeholder that the parse left unfilled.
                for (std::size_t at; (at = rest.find("{count}")) != std::string::npos;) rest.erase(at, 7);
                EXPECT_EQ(rest.find('{'), std::string::npos) << key << " " << row[l];
            }
    }

    Modules::indexLanguage = 0;
    EXPECT_EQ(languages::WinTimesText(3), "WIN 3 TIMES");
    EXPECT_EQ(languages::TextWithValue("playKeyNeed", "4"), "NEED KEYS: 4");
    // The spaces around the number come from the value passed in, " 10000 ", so a caller has to
    // supply them.
    EXPECT_EQ(languages::TextAround("topNoteGetStart", " 10000 ", "topNoteGetEnd"), "GET 10000 COINS IMMEDIATELY");
    // Entry 7 is the eighth of the ten boards, and its name, "Gold Wings of Horus", is 19
    // characters long, hence substr(0, 19).
    EXPECT_EQ(languages::LocalText("heroInfoHoverboard", 7).substr(0, 19), "Gold Wings of Horus");
    for (int l = 1; l < static_cast<int>(kCount); ++l) {
        Modules::indexLanguage = l;
        // The wording of the other languages is left open; what counts is that the number is in
        // the text and no brace remains.
        EXPECT_THAT(languages::WinTimesText(12), ::testing::AllOf(::testing::HasSubstr("12"), ::testing::Not(::testing::HasSubstr("{"))));
    }
    Modules::indexLanguage = 2;
    EXPECT_EQ(languages::LocalText("heroInfoHoverboard", 0), "Tourister 2000\nLongueur : 75 cm\nLargeur : 24 cm\nPoids : 2,0 kg");
    // Unknown keys and entries show the key, so a missing text is visible rather than blank.
    EXPECT_EQ(languages::LocalText("menuNoSuchKey"), "menuNoSuchKey");
    // There are seven hero cards, 0 to 6, so 7 is the first index past the end.
    EXPECT_EQ(languages::LocalText("heroInfoHero", 7), "heroInfoHero");
    Modules::Reset();
}

// A small well-formed table, broken one field at a time.
json SmallTable() {
    // Holds both shapes of text: menuPlay as a single row and heroInfoHero as an array of two, so
    // that damage to the second card has to be reported with the index [1].
    json languagesList = json::array();
    json row = json::object();
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::string code(languages::listLangShort[i]);
        languagesList.push_back({{"code", code}, {"name", "Name " + code}, {"fontA", "A/" + code}, {"fontB", "B/" + code}});
        row[code] = "Play " + code;
    }
    return {{"gameName", "Skyline Sprint"},
            {"languages", languagesList},
            {"texts", {{"menuPlay", row}, {"heroInfoHero", json::array({row, row})}}}};
}

// Each case makes one change to a fresh small table and compares the whole message, so rewording
// an error in the parser means changing it here as well.
TEST(LanguageTable, AMalformedTableIsRefusedWithTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* message;
    };
    // Some positions follow from the damage. erase(10) takes away the eleventh language and leaves
    // ten. Swapping entries 1 and 2 puts "FR" where "RU" belongs, and although both are then
    // wrong, the message names the first, languages[1]. "B/ES" fails as fontA because the letter
    // before the slash gives the kind of list.
    const Case cases[] = {
        {"no game name", [](json& t) { t.erase("gameName"); }, "small.json: table.gameName is missing"},
        {"ten languages", [](json& t) { t["languages"].erase(10); }, "small.json: languages is not a list of 11 languages"},
        {"languages swapped", [](json& t) { std::swap(t["languages"][1], t["languages"][2]); },
         "small.json: languages[1].code is \"FR\" where \"RU\" belongs"},
        {"font list of the wrong kind", [](json& t) { t["languages"][4]["fontA"] = "B/ES"; },
         "small.json: languages[4]: fontA names an \"A\" list and fontB a \"B\" list"},
        {"no texts", [](json& t) { t.erase("texts"); }, "small.json: texts is missing or not an object"},
        {"a language missing", [](json& t) { t["texts"]["menuPlay"].erase("KR"); }, "small.json: texts.menuPlay.KR is missing"},
        {"an empty text", [](json& t) { t["texts"]["menuPlay"]["VN"] = ""; }, "small.json: texts.menuPlay.VN is empty"},
        {"a number for a text", [](json& t) { t["texts"]["menuPlay"]["DE"] = 3; }, "small.json: texts.menuPlay.DE is not a text"},
        {"a language the table lacks", [](json& t) { t["texts"]["menuPlay"]["IT"] = "Gioca"; },
         "small.json: texts.menuPlay.IT is not a language of the table"},
        {"a broken card", [](json& t) { t["texts"]["heroInfoHero"][1].erase("EN"); },
         "small.json: texts.heroInfoHero[1].EN is missing"},
        {"no cards", [](json& t) { t["texts"]["heroInfoHero"] = json::array(); }, "small.json: texts.heroInfoHero is an empty list"},
        {"a text for a row", [](json& t) { t["texts"]["menuPlay"] = "Play"; },
         "small.json: texts.menuPlay is not an object of texts by language code"},
    };
    // The undamaged table has to be accepted first; otherwise the refusals below could come from
    // SmallTable itself and not from the damage.
    std::string error;
    ASSERT_TRUE(languages::ParseLanguageTable(SmallTable(), "small.json", 300, error)) << error;
    for (const Case& c : cases) {
        // A new table for each case, so that damage does not add up from one case to the next.
        json table = SmallTable();
        c.damage(table);
        EXPECT_FALSE(languages::ParseLanguageTable(table, "small.json", 300, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
}

TEST(LanguageTable, AFileThatIsNotJsonOrNotThereIsRefusedByName) {
    const std::filesystem::path file = testsupport::UniqueTempPath("languages.json");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // load. It stops after a comma, which leaves the JSON object unfinished.
    std::ofstream(file) << "{ \"gameName\": \"Skyline Sprint\", ";
    std::string error;
    EXPECT_FALSE(languages::LoadLanguageTable(file, error));
    // Only the start of the message is fixed here, while the message for a missing file is
    // compared in full.
    EXPECT_THAT(error, ::testing::StartsWith(file.string() + ": is not valid JSON"));
    // This both cleans up and sets up the second half, which needs the same path with no file
    // behind it.
    std::filesystem::remove(file);
    EXPECT_FALSE(languages::LoadLanguageTable(file, error));
    EXPECT_EQ(error, file.string() + ": is missing");
}

} // namespace
