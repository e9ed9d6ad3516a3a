// The tools game on the whole road through the scenario runner: from dress-up's store
// popup to the menu, eight right swipes, the end at 30 s, done, a second game left with
// the home button, the cross, and the activity collecting the winnings.
//
// Which box a tool belongs to is drawn from the seeded random source, so the test finds
// the swipes itself: it runs the script so far, reads the current tool's box from the
// dump and adds a swipe to that side. The finished script is then played at 30, 60 and
// 240 frames a second and twice with the same seed.

#include "support/RunCommand.h"
#include "support/StateDumps.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Dress-up with 49 coins, the 50-coin dress tapped: the mini-game/store popup, the
// menu over the activity, the tools game (1.1 s in: the first tick has shown 29).
const char* const kRoad = R"(set coin 49
set COINS 0
set dress1 0
set ARRVAL 7
set HighestScoreTools 10
wait 5.5
tap 490 548
wait 4.7
tap 195 448
wait 8.0
wait 0.9
tap 80 898
tap 560 598
wait 1.1
tap 240 456
wait 1.1
tap 320 468
wait 1.1
expect scene miniSelection
tap 480 448
wait 1.1
expect scene miniPlay3
)";

// After the swipes: the end, done, a second game, home, the cross.
const char* const kRest = R"(expect label 16
wait 25.0
expect nosound miniGames/mg_m_fail.mp3
expect key COINS 0
wait 2.0
expect sound miniGames/mg_m_fail.mp3 1
expect key COINS 16
expect key HighestScoreTools 16
expect label 16
tap 320 348
expect scene miniSelection
expect label 16
dump -
wait 1.1
tap 480 448
expect scene miniPlay3
wait 1.1
expect label 29
expect label 0
dump -
wait 5.0
tap 520 948
expect scene miniSelection
expect label 16
wait 1.1
dump -
tap 520 948
expect scene Scene_DressUp
expect music m_bg.mp3
wait 0.3
expect key COINS 0
expect key coin 65
expect label 65
expect key HighestScoreTools 16
expect sound miniGames/mg_m_fail.mp3 1
dump -
)";

struct Played {
    int status = -1;
    std::string output;
    std::vector<std::string> dumps;
};

Played play(const std::string& script, int fps = 60, int seed = 7) {
    fs::path file = fs::temp_directory_path() /
                    ("makeover-tools-road-" + std::to_string(getpid()) + "-" + std::to_string(fps) + ".txt");
    std::ofstream(file) << script;
    testsupport::CommandResult r = testsupport::runCommand(
        std::string(MAKEOVER_BINARY) + " --headless --seed " + std::to_string(seed) + " --fps " +
        std::to_string(fps) + " --assets " + MAKEOVER_ASSETS_DIR + " --script " + file.string());
    fs::remove(file);
    return {r.status, r.output, testsupport::splitDumps(r.output)};
}

// The box of the tool in the lowest slot, or -1.
int currentBox(const std::string& dump) {
    static const std::regex tool(
        R"re(\{"type":"sprite","picture":"miniGames/mg_tool_\d\.png","tag":(\d),"pos":\[320,378\])re");
    std::smatch m;
    return std::regex_search(dump, m, tool) ? std::stoi(m[1]) : -1;
}

std::string section(const std::string& dump, const std::string& name) {
    std::regex re("\"" + name + "\":(\\{[^}]*\\}|\\[[^\\]]*\\])");
    std::smatch m;
    return std::regex_search(dump, m, re) ? m[1].str() : std::string();
}

// The layer classes of the scene stack, bottom first.
std::string stack(const std::string& dump) {
    std::string scenes = section(dump, "scenes"), out;
    static const std::regex cls(R"re("class":"(\w+)")re");
    for (auto it = std::sregex_iterator(scenes.begin(), scenes.end(), cls); it != std::sregex_iterator();
         ++it)
        out += (out.empty() ? "" : " ") + (*it)[1].str();
    return out;
}

std::vector<std::string> soundFiles(const std::string& dump) {
    std::vector<std::string> files;
    static const std::regex file(R"re("file":"([^"]+)")re");
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), file); it != std::sregex_iterator(); ++it)
        files.push_back((*it)[1]);
    return files;
}

// Eight right swipes found one by one.
std::string findSwipes() {
    std::string swipes;
    for (int n = 0; n < 8; ++n) {
        Played r = play(std::string(kRoad) + swipes + "dump -\n");
        EXPECT_EQ(r.status, 0) << r.output;
        if (r.dumps.empty()) return swipes;
        int box = currentBox(r.dumps.back());
        EXPECT_GE(box, 0) << "swipe " << n + 1 << ": no tool in the lowest slot";
        bool left = box == 0 || box == 2;
        swipes += std::string("drag 320 408 ") + (left ? "90" : "550") + " 548 0.1\nwait 0.3\n";
    }
    return swipes;
}

TEST(ToolsRoad, EightRightSwipesPayTheActivityTheSameAtEveryFrameRate) {
    std::string script = std::string(kRoad) + findSwipes() + kRest;
    std::string keys, scenes;
    std::vector<std::string> sounds;
    for (int fps : {60, 30, 240}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        Played r = play(script, fps);
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_EQ(r.dumps.size(), 4u);
        // Menu, game, menu: never more than the activity and one scene above it.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stack(r.dumps[i]), i == 1 ? "Scene_DressUp miniPlay3" : "Scene_DressUp miniSelection")
                << "dump " << i + 1;
        const std::string& last = r.dumps.back();
        EXPECT_EQ(stack(last), "Scene_DressUp");
        if (fps == 60) {
            keys = section(last, "keys");
            sounds = soundFiles(last);
        } else {
            EXPECT_EQ(section(last, "keys"), keys);
            EXPECT_EQ(soundFiles(last), sounds);
        }
    }
}

TEST(ToolsRoad, TheSameSeedReplaysTheSameGame) {
    std::string script = std::string(kRoad) +
                         "drag 320 408 90 548 0.1\nwait 0.3\ndrag 320 408 550 548 0.1\n" +
                         "wait 0.3\ndrag 320 408 550 548 0.1\nwait 0.3\ndump -\n";
    Played first = play(script);
    Played again = play(script);
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(first.dumps.size(), 1u);
    EXPECT_EQ(again.output, first.output);
    // Another seed deals other boxes or other tools.
    bool differs = false;
    for (int seed : {8, 9, 10}) {
        Played other = play(script, 60, seed);
        ASSERT_EQ(other.dumps.size(), 1u);
        differs = differs || other.dumps[0] != first.dumps[0];
    }
    EXPECT_TRUE(differs);
}

// A player still swiping when time is up: the swipe starts on the current tool (or the
// stage selector under it), where the done button, which counts from the end on before
// it shows, must not reach. The result is shown, and the done button then leaves.
struct LateSwipe {
    const char* name;
    int fromX, fromY, toX, toY;
};

const LateSwipe kLateSwipes[] = {
    {"from the tool to the left", 320, 378, 90, 548},
    {"from the tool to the right", 320, 378, 550, 548},
    {"from the top of the tool", 300, 430, 550, 548},
    {"from the stage selector", 320, 408, 90, 548},
};

TEST(ToolsRoad, ASwipeAtTheToolJustAfterTimeIsUpStaysForTheResult) {
    for (const LateSwipe& c : kLateSwipes) {
        SCOPED_TRACE(c.name);
        // Time is up between 28.85 s and 28.9 s after the road; the swipe comes 0.1 s later.
        std::string script =
            std::string(kRoad) + "wait 28.85\nexpect nosound miniGames/mg_m_fail.mp3\n" +
            "wait 0.05\nexpect sound miniGames/mg_m_fail.mp3 1\nwait 0.1\n" + "drag " +
            std::to_string(c.fromX) + " " + std::to_string(c.fromY) + " " + std::to_string(c.toX) + " " +
            std::to_string(c.toY) + " 0.1\n" + "expect scene miniPlay3\nwait 1.5\nexpect scene miniPlay3\n" +
            "expect shown miniGames/mg_done_button.png\ntap 320 348\nexpect scene miniSelection\n";
        Played r = play(script);
        EXPECT_EQ(r.status, 0) << r.output;
    }
}

} // namespace
