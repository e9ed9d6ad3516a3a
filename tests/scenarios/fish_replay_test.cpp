// The fish game draws every random number from the engine's one seeded source: the
// same seed replays a game to the same state, another seed gives other foods and fish.
// Leaving and coming back keeps the stack at the activity and one mini-game scene.

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Dress-up, short of coins: the mini-game/store popup, the menu, the fish button.
const std::string kToFishGame =
    "set coin 49\nset COINS 0\nset dress1 0\nset ARRVAL 7\nwait 5.5\ntap 490 548\n"
    "wait 4.7\ntap 195 448\nwait 8.0\nwait 0.9\ntap 80 898\ntap 560 598\nwait 1.1\n"
    "tap 240 456\nwait 1.1\ntap 320 468\nwait 1.1\ntap 320 198\n";
// Some steering and eating (whatever the seed puts where), then the end and the board.
const std::string kPlay =
    "wait 2.8\npress 320 0\nmove 320 0\nrelease 320 0\nwait 0.25\npress 179 82\n"
    "move 179 82\nrelease 179 82\nwait 3\npress 500 700\nmove 500 700\nrelease 500 700\n"
    "wait 60\n";

std::string run(std::uint32_t seed, const std::string& script) {
    fs::path file = fs::temp_directory_path() /
                    ("makeover-fish-" + std::to_string(getpid()) + "-" + std::to_string(seed) + ".txt");
    std::ofstream(file) << script << "dump -\n";
    testsupport::CommandResult r =
        testsupport::runCommand(std::string(MAKEOVER_BINARY) + " --headless --seed " + std::to_string(seed) +
                                " --assets " + MAKEOVER_ASSETS_DIR + " --script " + file.string());
    fs::remove(file);
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
}

// The positions of the three foods, as the dump's tree shows them.
std::vector<std::string> foodPlaces(const std::string& dump) {
    std::vector<std::string> out;
    for (int k = 1; k <= 3; ++k) {
        auto at = dump.find("\"picture\":\"miniGames/mg_food_" + std::to_string(k) + ".png\"");
        if (at == std::string::npos) return {};
        auto pos = dump.find("\"pos\":", at);
        out.push_back(dump.substr(pos, dump.find(']', pos) - pos));
    }
    return out;
}

TEST(FishReplay, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
    const std::string script = kToFishGame + kPlay;
    std::string first = run(5, script);
    ASSERT_NE(first.find("\"class\":\"miniPlay7\""), std::string::npos) << first;
    EXPECT_EQ(run(5, script), first);
    // Mid-game, before anything is eaten by chance the same way.
    std::vector<std::string> a = foodPlaces(run(5, kToFishGame + "wait 3\n"));
    std::vector<std::string> b = foodPlaces(run(6, kToFishGame + "wait 3\n"));
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_NE(a, b);
}

TEST(FishReplay, HomeAndBackKeepTheActivityAndOneGameOnTheStack) {
    std::string dump = run(5, kToFishGame + "wait 2\ntap 300 948\nwait 1.2\ntap 320 198\nwait 1.2\n");
    EXPECT_NE(dump.find("\"scenes\":[{\"class\":\"Scene_DressUp\"},{\"class\":\"miniPlay7\"}]"),
              std::string::npos)
        << dump.substr(0, 300);
}

} // namespace
