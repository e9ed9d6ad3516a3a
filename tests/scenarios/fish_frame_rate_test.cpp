// The fish game played by fish_frame_rates.txt at 30, 60 and 240 frames a second: the
// same touches on a 1/30 s grid pay the same, score the same and leave the same sounds
// in the same order, and the tank at the board is the same, every fish stopped where it
// was at the moment of the catch.

#include "support/RunCommand.h"
#include "support/StateDumps.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

struct Played {
    int status = -1;
    std::string output;
    std::vector<std::string> dumps;
};

Played play(int fps) {
    const std::string script = std::string(MAKEOVER_SCENARIOS_DIR) + "/fish_frame_rates.txt";
    testsupport::CommandResult r = testsupport::runCommand(
        std::string(MAKEOVER_BINARY) + " --headless --seed 7 --fps " + std::to_string(fps) + " --assets " +
        MAKEOVER_ASSETS_DIR + " --script " + script);
    return {r.status, r.output, testsupport::splitDumps(r.output)};
}

// The bracketed value of a top-level field of a dump.
std::string section(const std::string& dump, const std::string& name, char open, char close) {
    auto at = dump.find("\"" + name + "\":");
    if (at == std::string::npos) return {};
    auto from = dump.find(open, at);
    int depth = 0;
    for (auto i = from; i < dump.size(); ++i) {
        if (dump[i] == open) ++depth;
        if (dump[i] == close && --depth == 0) return dump.substr(from, i - from + 1);
    }
    return {};
}

// The sounds played and stopped, in order, without their times.
std::vector<std::string> sounds(const std::string& dump) {
    std::vector<std::string> out;
    std::string list = section(dump, "sounds", '[', ']');
    static const std::regex entry(R"re("(file|id)":("[^"]*"|\d+))re");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[0]);
    return out;
}

// A scene tree as its text with the numbers taken out, and the numbers: the same tree
// at another rate may differ in the last digits of a position.
struct Shape {
    std::string text;
    std::vector<double> numbers;
};
Shape shape(const std::string& tree) {
    static const std::regex number(R"(-?\d+(\.\d+)?(e[-+]?\d+)?)");
    Shape s;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(tree.begin(), tree.end(), number); it != std::sregex_iterator();
         ++it) {
        s.text += tree.substr(last, it->position() - last) + "#";
        s.numbers.push_back(std::stod(it->str()));
        last = it->position() + it->length();
    }
    s.text += tree.substr(last);
    return s;
}

TEST(FishFrameRates, TheSameTouchesPlayTheSameGameAtEveryRate) {
    Played at60 = play(60);
    ASSERT_EQ(at60.status, 0) << at60.output;
    ASSERT_EQ(at60.dumps.size(), 2u);
    const std::string& board60 = at60.dumps[0];
    const std::string& end60 = at60.dumps[1];
    ASSERT_NE(section(board60, "keys", '{', '}').find("\"COINS\":5"), std::string::npos) << board60;
    ASSERT_FALSE(sounds(end60).empty());
    Shape tank60 = shape(section(board60, "tree", '{', '}'));
    for (int fps : {30, 240}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        Played other = play(fps);
        EXPECT_EQ(other.status, 0) << other.output;
        ASSERT_EQ(other.dumps.size(), 2u) << other.output;
        // The board: the coins paid, the score, the counters, where every fish stopped.
        EXPECT_EQ(section(other.dumps[0], "keys", '{', '}'), section(board60, "keys", '{', '}'));
        Shape tank = shape(section(other.dumps[0], "tree", '{', '}'));
        EXPECT_EQ(tank.text, tank60.text);
        ASSERT_EQ(tank.numbers.size(), tank60.numbers.size());
        for (std::size_t i = 0; i < tank.numbers.size(); ++i)
            EXPECT_NEAR(tank.numbers[i], tank60.numbers[i], 0.01) << "number " << i << " of the tree";
        // Back in the activity: the coins collected, the same sounds in the same order.
        EXPECT_EQ(section(other.dumps[1], "keys", '{', '}'), section(end60, "keys", '{', '}'));
        EXPECT_EQ(section(other.dumps[1], "scenes", '[', ']'), section(end60, "scenes", '[', ']'));
        EXPECT_EQ(sounds(other.dumps[1]), sounds(end60));
    }
}

} // namespace
