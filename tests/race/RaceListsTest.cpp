// The text form of a list of names.
#include <gtest/gtest.h>

#include "race/RaceLists.h"

namespace {

TEST(RaceLists, JoinAndSplitKeepEveryPieceIncludingEmptyOnes) {
    struct Case { std::vector<std::string> list; std::string text; };
    const Case cases[] = {{{}, ""}, {{"Ann"}, "Ann"}, {{"Ann", "Bo"}, "Ann;Bo"}, {{"", "Bo", ""}, ";Bo;"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ImportDataArray(c.list, ';'), c.text);
        // An empty text splits into one empty piece, as the split keeps empty pieces.
        EXPECT_EQ(ExportDataArray(c.text, ';'), c.list.empty() ? std::vector<std::string>{""} : c.list);
    }
}

} // namespace
