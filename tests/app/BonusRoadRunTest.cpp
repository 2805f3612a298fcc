// The sky road played through the game binary, headless: the autopilot finishes the first-run
// guide in one session, and in the next it takes the bonus gate a few segments into the run.
// The per-step trace shows the rise, the road itself and the way back to the normal track.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempPath.h"
#include "support/TraceRows.h"

namespace {

using nlohmann::json;

using testsupport::FirstRowInState;
using testsupport::kStatusBonusEffect;
using testsupport::kStatusPlay;

TEST(BonusRoadRun, TheSkyRoadIsRunToItsEndAndItsCoinsCount) {
    testsupport::TempFolder dir("bonus-road");
    const std::string pilot = "--accept-privacy --autopilot --seed 3 --seconds ";
    ASSERT_EQ(testsupport::RunGameHeadless(dir.path(), pilot + "40", "LC_ALL=en_US.UTF-8").exitCode, 0);
    const testsupport::GameRun run = testsupport::RunGameHeadless(dir.path(), pilot + "60", "LC_ALL=en_US.UTF-8");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<json>& rows = run.trace;

    const std::size_t rise = FirstRowInState(rows, 0, kStatusBonusEffect);
    ASSERT_LT(rise, rows.size()) << "the autopilot never reached the bonus gate";
    const std::size_t onRoad = FirstRowInState(rows, rise, kStatusPlay);
    ASSERT_LT(onRoad, rows.size()) << "the hero never came down onto the bonus road";
    const std::size_t back = FirstRowInState(rows, onRoad, kStatusBonusEffect);
    ASSERT_LT(back, rows.size()) << "the bonus road never ended";

    // The whole course, not a step or two before a fall: the road's eight segments at the
    // run's speed take well over fifteen seconds.
    const double seconds = rows[back]["t"].get<double>() - rows[onRoad]["t"].get<double>();
    EXPECT_GT(seconds, 15.0);
    // A tile sags under the hero's foot and drops away behind it: the hero runs on at road
    // level (a fall through the road would end it from below).
    float lowest = 0;
    for (std::size_t i = onRoad + 60; i <= back; ++i) lowest = std::min(lowest, rows[i]["heroY"].get<float>());
    EXPECT_GT(lowest, -1.0f) << "the hero sank into the road";
    EXPECT_GE(rows[back]["coinPlayer"].get<int>() - rows[onRoad]["coinPlayer"].get<int>(), 40);
    EXPECT_GT(rows[back]["scorePlayer"].get<double>(), rows[onRoad]["scorePlayer"].get<double>());
    // Back on the normal track the run goes on.
    EXPECT_LT(FirstRowInState(rows, back, kStatusPlay), rows.size());
}

} // namespace
