// The score service's forms and the board replies, as the client builds and reads them.
#include <gtest/gtest.h>

#include "online/ScoreForms.h"

namespace {

// Ties go to the even neighbour: 1234.5 gives 1234 but 1235.5 gives 1236, and 0.5 gives 0. The
// last case, 2147483520, is the largest float below 2^31 and must come out in plain digits,
// without an exponent.
TEST(ScoreForms, TheBestScoreIsRoundedHalfToEvenWithoutTheLocale) {
    const struct {
        float best;
        const char* sent;
    } cases[] = {{1234.5f, "1234"}, {1235.5f, "1236"}, {0.5f, "0"}, {1.5f, "2"}, {99.49f, "99"},
                 {0, "0"},          {2147483520.0f, "2147483520"}};
    std::setlocale(LC_ALL, "C");
    for (const auto& c : cases) EXPECT_EQ(online::RoundedScore(c.best), c.sent) << c.best;
}

TEST(ScoreForms, TheStoreFormKeepsTheFieldOrderAndSendsNullForEmptyTexts) {
    const online::StoreValues values{"dev 1", "Ann & Bo", "", 1234.5f, "", 2, 1, 3};
    // The & in the name must become %26, or it would end the field early and start another one.
    EXPECT_EQ(engine::web::EncodeForm(online::StoreForm(values)),
              "table=useKorvantic&idUser=dev%201&name=Ann%20%26%20Bo&avatar=Null&score=1234&country=Null&win=2&lose=1&fail=3");
    EXPECT_EQ(engine::web::EncodeForm(online::CountryBoardForm("")), "table=useKorvantic&limit=30&country=Null");
    EXPECT_EQ(engine::web::EncodeForm(online::CountryBoardForm("VN")), "table=useKorvantic&limit=30&country=VN");
}

std::vector<std::string> Rows(std::string_view reply) {
    std::vector<std::string> out;
    for (const online::BoardRow& row : online::ParseBoard(reply))
        out.push_back(std::to_string(row.rank) + ":" + row.name + "|" + row.avatar + "|" + std::to_string(row.value));
    return out;
}

TEST(ScoreForms, BoardRepliesBecomeRowsRankedByTheirLine) {
    using Lines = std::vector<std::string>;
    // The rank is the line's number in the reply, and skipped lines still count. In the fourth
    // case the first line has too few fields and the next two have no whole number, so Di is the
    // only row and keeps rank 4.
    const struct {
        std::string reply;
        Lines rows;
    } cases[] = {
        {"null", {}},
        {"", {}},
        {"Ann;Null;900\n\nBo;http://p/b.png;500", {"1:Ann|Null|900", "3:Bo|http://p/b.png|500"}},
        {"\nAnn;Null;900", {"2:Ann|Null|900"}},            // a reply that begins with an empty line
        {"Ann;Null\nBo;Null;x12\nCy;Null;12.5\nDi;Null;7", {"4:Di|Null|7"}},  // short line, non-integers
        {"Ann;Null;99999999999\nBo;Null;-3\n", {"2:Bo|Null|-3"}},            // out of range; a last line feed
        {"Ann;Null;5;extra", {"1:Ann|Null|5"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Rows(c.reply), c.rows) << c.reply;

    std::string many;
    // Forty lines with values from 1000 down to 961 go in; only the first thirty are kept, so the
    // last row is P29 with rank 30.
    for (int i = 0; i < 40; ++i) many += "P" + std::to_string(i) + ";Null;" + std::to_string(1000 - i) + "\n";
    const auto rows = online::ParseBoard(many);
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows.back().rank, 30);
}

} // namespace
