// daily_bonus_day_range.txt read once more for what its checks cannot see: which
// steps the calendar ticks when "DAY" is out of range, and that each such value is
// said in one line, once, however often the calendar opens on it.

#include "support/RunCommand.h"
#include "support/StateDumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(DailyBonusDay, OutOfRangeDayTicksTheStepsCollectedAndIsSaidOnce) {
    const std::string cmd = std::string(MAKEOVER_BINARY) + " --headless --seed 7 --assets " +
                            MAKEOVER_ASSETS_DIR + " --script " + MAKEOVER_SCENARIOS_DIR +
                            "/daily_bonus_day_range.txt";
    const testsupport::CommandResult r = testsupport::runCommand(cmd);
    ASSERT_EQ(r.status, 0) << r.output;

    const std::vector<std::string> dumps = testsupport::splitDumps(r.output);
    ASSERT_EQ(dumps.size(), 2u) << r.output;
    const int ticksShown[] = {2, 0}; // DAY 100 with ARRVAL 2; DAY -5 with ARRVAL 0
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        const auto ticks = testsupport::nodesShowing(dumps[i], "sdb_tick.png");
        ASSERT_EQ(ticks.size(), 7u);
        // The ticks shown are the first steps, in the calendar's order.
        for (std::size_t t = 0; t < ticks.size(); ++t)
            EXPECT_EQ(ticks[t].shown, static_cast<int>(t) < ticksShown[i])
                << "dump " << i << ", tick " << t + 1;
    }

    std::vector<std::string> said;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("is outside 0 to 6") != std::string::npos) said.push_back(line);
    ASSERT_EQ(said.size(), 2u) << r.output;
    EXPECT_NE(said[0].find("DAY 100"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("ARRVAL (2 steps collected)"), std::string::npos) << said[0];
    EXPECT_NE(said[1].find("DAY -5"), std::string::npos) << said[1];
    EXPECT_NE(said[1].find("ARRVAL (0 steps collected)"), std::string::npos) << said[1];
}

} // namespace
