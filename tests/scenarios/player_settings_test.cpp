// The player's settings across runs: the sound switches are stored and hold after a
// restart, a sound switched off is still logged (marked muted), and "Start again"
// leaves the store as a fresh install's, but for the switches.

#include "support/RunCommand.h"
#include "support/StateDumps.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PlayerSettings : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("makeover-settings-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // One run of the game on this test's settings file; the script's dumps.
    std::vector<std::string> run(const std::string& script) {
        fs::path file = dir_ / "script.txt";
        std::ofstream(file) << script;
        auto r = testsupport::runCommand(std::string(MAKEOVER_BINARY) + " --headless --seed 7 --assets " +
                                         MAKEOVER_ASSETS_DIR + " --data " + (dir_ / "settings.db").string() +
                                         " --script " + file.string());
        EXPECT_EQ(r.status, 0) << r.output;
        return testsupport::splitDumps(r.output);
    }
    fs::path dir_;
};

// The sound entries of a dump, one string each.
std::vector<std::string> soundEntries(const std::string& dump) {
    std::vector<std::string> out;
    auto from = dump.find("\"sounds\":[");
    auto until = dump.find("\"commands\"");
    for (auto at = dump.find("{\"time\"", from); at != std::string::npos && at < until;
         at = dump.find("{\"time\"", at + 1))
        out.push_back(dump.substr(at, dump.find('}', at) - at + 1));
    return out;
}

bool muted(const std::string& entry) {
    return entry.find("\"muted\":true") != std::string::npos;
}

const std::string kOpenSettings = "wait 7\ntap 54 1042\n";
const std::string kEffectsSwitch = "tap 320 698\n";
const std::string kMusicSwitch = "tap 320 573\n";

TEST_F(PlayerSettings, SwitchesHoldAfterARestartAndWhatIsSwitchedOffIsLoggedMuted) {
    // First run: both off on the panel. What played before is heard, what after is not.
    auto first = run(kOpenSettings + kMusicSwitch + kEffectsSwitch + "tap 320 698\ntap 320 698\ndump -\n");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(testsupport::storedKey(first[0], "SETTING_SFX"), 0);
    EXPECT_EQ(testsupport::storedKey(first[0], "SETTING_MUSIC"), 0);
    auto sounds = soundEntries(first[0]);
    ASSERT_GE(sounds.size(), 4u);
    // The home music of the launch and the clicks on the gear and the music switch were heard.
    EXPECT_FALSE(muted(sounds.front())) << sounds.front();
    // The switch itself is clicked once it is on again: off, on (heard), off.
    int heardClicks = 0, mutedClicks = 0;
    for (const auto& s : sounds)
        if (s.find("m_click.mp3") != std::string::npos) (muted(s) ? mutedClicks : heardClicks)++;
    EXPECT_EQ(mutedClicks, 2) << first[0];
    EXPECT_EQ(heardClicks, 3) << first[0];

    // Second run on the same store: silent from the first sound, every play still logged.
    auto second = run("wait 7\ntap 490 548\nwait 1.5\ndump -\n");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(testsupport::storedKey(second[0], "SETTING_SFX"), 0);
    EXPECT_EQ(testsupport::storedKey(second[0], "SETTING_MUSIC"), 0);
    auto again = soundEntries(second[0]);
    int plays = 0;
    for (const auto& s : again) {
        if (s.find("\"stop\":true") != std::string::npos) {
            EXPECT_FALSE(muted(s)) << s;
            continue;
        }
        ++plays;
        EXPECT_TRUE(muted(s)) << s;
    }
    EXPECT_EQ(plays, 3) << second[0]; // the home music, the board's jingle, the click on play

    // Music on again in a third run: the home music is heard, the effects are not.
    auto third = run(kOpenSettings + kMusicSwitch + "wait 1\ntap 54 1042\nwait 7\ntap 490 548\ndump -\n");
    ASSERT_EQ(third.size(), 1u);
    for (const auto& s : soundEntries(third[0])) {
        if (s.find("\"stop\":true") != std::string::npos) continue;
        bool music = s.find("\"loop\":true") != std::string::npos;
        double time = std::stod(testsupport::field(s, "time", 0, s.size()));
        // Before the switch (at 7 s) the track was muted; every effect stays muted.
        EXPECT_EQ(muted(s), !music || time < 7) << s;
    }
}

TEST_F(PlayerSettings, StartAgainLeavesAFreshInstallsKeysButTheSwitches) {
    auto before =
        run("set coin 4321\nset ARRVAL 3\nset DBCOUNT 4\nset DAY 3\nset dress1 50\nset frame4frame5 100\n"
            "set HighestScoreTools 12\nset character 2\nset COINS 77\n" +
            kOpenSettings + kMusicSwitch + "dump -\n");
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(testsupport::storedKey(before[0], "coin"), 4321);
    // Asked, then confirmed: the store holds the switch alone, in this run and the next.
    auto after = run(kOpenSettings + "tap 320 408\ntap 195 543\nwait 1.2\ndump -\n");
    ASSERT_EQ(after.size(), 1u);
    auto keysOf = [](const std::string& dump) {
        auto at = dump.find("\"keys\":{");
        return dump.substr(at, dump.find('}', at) - at + 1);
    };
    EXPECT_EQ(keysOf(after[0]), "\"keys\":{\"SETTING_MUSIC\":0}");
    auto next = run("dump -\n");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(keysOf(next[0]), "\"keys\":{\"SETTING_MUSIC\":0}");
}

} // namespace
