// The mystery-box page's prizes: the draw's boundaries, the amounts paid and shown, and a
// capped total under a title that shows the whole prize.
#include "PagesFixture.h"
#include "core/LocalTexts.h"
#include "progression/PageOpenMysteryBox.h"

namespace pagestest {
namespace {

// Each kind is checked at the first and last draw of its range, from 0 to 99, so a bound moved by
// one fails: 39 is still kind 0, 40 already kind 1.
TEST(MysteryPrizeTest, TheDrawSplitsFortyTwentyFifteenFifteenTen) {
    const std::pair<int, int> cases[] = {{0, 0},  {39, 0}, {40, 1}, {59, 1}, {60, 2},
                                         {74, 2}, {75, 3}, {89, 3}, {90, 4}, {99, 4}};
    for (const auto& [draw, kind] : cases) EXPECT_EQ(MysteryPrizeKind(draw), kind) << draw;
}

class MysteryBoxTest : public PagesTest {
protected:
    PageOpenMysteryBox* Page() { return openBox->FindDescendant("MainCamera")->GetComponent<PageOpenMysteryBox>(); }
};

struct PrizeCase {
    int kind;
    int drawn;
    // Points at the static total this prize pays into, so one loop can set and check them all.
    int* total;
    int start;
    int expected;
    std::string title;  // before the prize's name
};

TEST_F(MysteryBoxTest, PrizesPayRoundedCoinsAndStopAtCapsUnderTheirFullTitle) {
    // Coins go to the nearest hundred, halves to the even one and never to nothing: 30 pays 100,
    // 250 pays 200, 350 pays 400. Boards stop at 9999, though 9998 + 3 is 10001, and the title
    // still says 3x.
    const PrizeCase cases[] = {
        {0, 30, &Modules::totalCoin, 0, 100, "100 "},
        {0, 250, &Modules::totalCoin, 0, 200, "200 "},
        {0, 350, &Modules::totalCoin, 0, 400, "400 "},
        {1, 2, &Modules::totalKey, 1, 3, "2 "},
        {2, 3, &Modules::totalSkis, 9998, 9999, "3x "},
        {3, 2, &Modules::totalHeadStart, 9, 10, "2x "},
        {4, 1, &Modules::totalScoreBooster, 7, 7, "1x "},
    };
    OpenMysteryBoxPage("ShowAchievement");
    for (const PrizeCase& c : cases) {
        *c.total = c.start;
        Page()->ShowPrize(c.kind, c.drawn);
        EXPECT_EQ(*c.total, c.expected) << c.kind;
        EXPECT_EQ(Text(openBox, "TitleItem"), c.title + languages::LocalText("otherNameItemBonus", c.kind)) << c.kind;
        EXPECT_EQ(Text(openBox, "NoteText"), languages::LocalText("otherInfoItemBonus", c.kind));
    }
    // The last coin case started from 0 and paid 400; the later kinds leave coins alone.
    EXPECT_EQ(Text(openBox, "Coins"), "400");
    Restart();
    EXPECT_EQ(Modules::totalSkis, 9999);
    EXPECT_EQ(Modules::totalKey, 3);
}

} // namespace
} // namespace pagestest
