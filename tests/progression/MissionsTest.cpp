// Missions and challenges as a run sees them: records read and checked, counting during a
// run, letters strictly in order, their tiles, and the rewards with their rounding and caps.
#include <algorithm>
#include <set>

#include "../core/SaveFixture.h"
#include "app/GameComponents.h"
#include "core/GameHooks.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/ObjectTemplate.h"
#include "progression/BonusRewards.h"
#include "progression/MissionCatalogue.h"
#include "progression/MissionRecords.h"
#include "progression/Missions.h"

namespace {

class MissionsTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        RegisterGameComponents();
        Modules::listMissions.resize(4);
    }
};

TEST(MissionRecordsTest, MalformedRecordsAreRefused) {
    const char* missions[] = {
        "M;d;0;3;0",           // five fields
        "M;d;0;3;0;250;x",     // seven
        "M;d;4;3;0;250",       // item outside the catalogue of four
        "M;d;0;3;5;250",       // unknown reward kind
        "M;d;0;0;0;250",       // nothing to collect
        "M;d;0;-3;0;250",      // a sign is not a digit
        "M;d;0; 3;0;250",      // nor is a blank
        "M;d;0;3;0;",          // an empty amount
        "M;d;0;3;0;2x0",
        "M;d;0;3;0;99999999999",  // too long for an int
        "",
    };
    for (const char* text : missions) EXPECT_FALSE(ReadMissionRecord(text, 4)) << text;
    const char* challenges[] = {
        "C;d;RUN;0",           // four fields
        "C;d;;0;300,800",      // empty word
        "C;d;RUN;7;300,800",   // unknown reward kind
        "C;d;RUN;0;300",       // no range
        "C;d;RUN;0;300,800,900",
        "C;d;RUN;0;800,300",   // max below min
        "C;d;RUN;0;a,800",
        "C;d;R\xff" "N;0;300,800",  // not UTF-8
    };
    for (const char* text : challenges) EXPECT_FALSE(ReadChallengeRecord(text)) << text;

    const std::optional<MissionRecord> mission = ReadMissionRecord("M01;daily;3;8;3;1", 4);
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->itemIndex, 3);
    EXPECT_EQ(mission->itemCount, 8);
    EXPECT_EQ(mission->bonusKind, 3);
    EXPECT_EQ(mission->bonusAmount, 1);
    const std::optional<ChallengeRecord> word = ReadChallengeRecord("C;d;ÉTÉ走;1;2,2");
    ASSERT_TRUE(word);
    EXPECT_EQ(word->letters, (std::vector<std::string>{"É", "T", "É", "走"}));  // one letter per code point
    EXPECT_EQ(word->amountMin, 2);
    EXPECT_EQ(word->amountMax, 2);
}

TEST_F(MissionsTest, AMissionCountsWithinOneRunAndPaysItsRoundedReward) {
    Modules::totalCoin = 10;
    Modules::dataMissionsUse = "M;d;1;3;0;250";
    ResetMissions();
    EXPECT_EQ(Modules::indexItemMissions, 1);
    EXPECT_EQ(Modules::totalItemMissions, 3);
    CollectMissionItem();
    CollectMissionItem();
    EXPECT_EQ(Modules::runItemMissions, 2);
    ResetMissions();  // a new run counts from zero again
    EXPECT_EQ(Modules::runItemMissions, 0);
    for (int i = 0; i < 3; ++i) CollectMissionItem();
    EXPECT_EQ(Modules::totalCoin, 210);
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    EXPECT_EQ(Modules::dataMissionsOld, "M;d;1;3;0;250");
    EXPECT_FALSE(Modules::newMissions);
    CollectMissionItem();  // nothing active any more: nothing paid
    EXPECT_EQ(Modules::totalCoin, 210);
    Restart();
    EXPECT_EQ(Modules::totalCoin, 210);
    EXPECT_EQ(Modules::dataMissionsOld, "M;d;1;3;0;250");
}

TEST_F(MissionsTest, ChallengeLettersCountOnlyInOrder) {
    Modules::totalKey = 0;
    Modules::dataChallengeUse = "C;d;AB;1;3,4";
    ResetChallenge();
    EXPECT_EQ(Modules::listTextRequire, (StringList{"A", "B"}));
    EXPECT_EQ(Modules::totalBonusChallenge, 3);
    CollectLetter("B", 1);  // a B laid before the A was taken
    EXPECT_TRUE(Modules::listTextColect.empty());
    CollectLetter("A", 0);
    CollectLetter("A", 0);  // a second A laid for the same place
    EXPECT_EQ(Modules::listTextColect, (StringList{"A"}));
    CollectLetter("B", 1);
    EXPECT_EQ(Modules::totalKey, 3);
    EXPECT_EQ(Modules::dataChallengeOld, "C;d;AB;1;3,4");
    EXPECT_TRUE(Modules::dataChallengeUse.empty());
}

TEST_F(MissionsTest, EachLetterOfAWordInAnyScriptGetsATileThatShowsIt) {
    ASSERT_EQ(LoadMissionCatalogue(), "");
    Modules::dataChallengeUse = "C;d;\xE3\x81\xAF" "A\xE3\x81\xAF\xD8\xA8\xEE\x80\x80;1;3,4";  // はAはب and U+E000
    ResetChallenge();
    ASSERT_EQ(Modules::listTextRequire.size(), 5u);
    // One row per letter a font has, so the private-use letter's pickups stay hidden.
    std::vector<std::string> letters, meshes;
    for (const ListChallengeClass& row : Modules::listChallenge) {
        letters.push_back(row.value);
        ASSERT_TRUE(row.model) << row.value;
        const auto face = std::find_if(row.model->children.begin(), row.model->children.end(),
                                       [](const engine::ObjectTemplate& child) { return child.name == "Letter"; });
        ASSERT_NE(face, row.model->children.end()) << row.value;
        const std::string mesh = face->components.at(0).params.at("mesh");
        EXPECT_GE(engine::render::Meshes().Find(mesh), 0) << mesh;
        meshes.push_back(mesh);
    }
    EXPECT_EQ(letters, (std::vector<std::string>{"\xE3\x81\xAF", "A", "\xD8\xA8"}));
    EXPECT_EQ(std::set<std::string>(meshes.begin(), meshes.end()).size(), 3u) << "each tile shows its own letter";
    // The next run's word replaces the rows.
    Modules::dataChallengeUse = "C;d;AB;1;3,4";
    ResetChallenge();
    ASSERT_EQ(Modules::listChallenge.size(), 2u);
    EXPECT_EQ(Modules::listChallenge[0].value, "A");
    EXPECT_EQ(Modules::listChallenge[1].value, "B");
}

TEST_F(MissionsTest, ASavedRecordThatNoLongerReadsIsDropped) {
    Modules::dataMissionsUse = "M;d;9;3;0;250";  // the catalogue has four items
    ResetMissions();
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    Restart();
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
}

struct RewardCase {
    int kind;
    int amount;
    int start;
    int* total;
    int expected;
    int shown;
};

TEST_F(MissionsTest, RewardsRoundCoinsAndStopAtTheirCaps) {
    const RewardCase cases[] = {
        {0, 30, 0, &Modules::totalCoin, 100, 100},   {0, 40, 0, &Modules::totalCoin, 100, 100},
        {0, 250, 0, &Modules::totalCoin, 200, 200},  {0, 350, 0, &Modules::totalCoin, 400, 400},
        {0, 149, 0, &Modules::totalCoin, 100, 100},  {0, 151, 0, &Modules::totalCoin, 200, 200},
        {1, 3, 2, &Modules::totalKey, 5, 3},
        {2, 3, 9998, &Modules::totalSkis, 9999, 3},
        {3, 4, 8, &Modules::totalHeadStart, 10, 4},
        {4, 5, 6, &Modules::totalScoreBooster, 7, 5},
        {9, 5, 6, &Modules::totalScoreBooster, 6, 5},  // an unknown kind pays nothing
    };
    for (const RewardCase& c : cases) {
        *c.total = c.start;
        const int headStarts = Modules::totalHeadStart;
        EXPECT_EQ(PayBonus(c.kind, c.amount), c.shown) << c.kind << " " << c.amount;
        EXPECT_EQ(*c.total, c.expected) << c.kind << " " << c.amount;
        if (c.kind == 4) EXPECT_EQ(Modules::totalHeadStart, headStarts);
    }
    Restart();
    EXPECT_EQ(Modules::totalSkis, 9999);  // saved
}

} // namespace
