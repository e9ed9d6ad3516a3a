// spa_treatment.txt played at 30, 60 and 240 frames a second. Its checks see keys
// and sounds; this reads its dumps to see that every press starts on the tool where
// the game shows it at that moment, that every drag ends with the tool's working
// point on its target there, that the step sounds come in their order and that the
// treatment pays exactly 1120 coins, at every rate alike.

#include "support/RunCommand.h"
#include "support/StateDumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testsupport::DumpNode;

enum class Target { None, Face, Spots, Hairs };

// One pick-up: the tool under the press, and where its working point (the finger
// plus `tip`) must be when the drag ends.
struct Pick {
    const char* tool;
    Target target;
    float tipX, tipY;
    std::vector<int> hit; // the spots or hairs the working point ends in
};

// In script order, one per "dump -" before a press.
const Pick kPicks[] = {
    {"sspa_shampoo.png", Target::None, 0, 0, {}},
    {"sspa_soap.png", Target::Face, 0, 0, {}},
    {"sspa_shower.png", Target::Face, 0, 0, {}},
    {"sspa_dryer.png", Target::Face, 0, 100, {}},
    {"sspa_pimple_pin.png", Target::Face, -60, 100, {}},
    {"sspa_cotton_bud.png", Target::Spots, -60, 300, {0}},
    {"sspa_cotton_bud.png", Target::Spots, -60, 300, {2}},
    {"sspa_cotton_bud.png", Target::Spots, -60, 300, {1}},
    {"sspa_cotton_bud.png", Target::Spots, -60, 300, {3}},
    {"sspa_tweezer_open.png", Target::Hairs, 0, 100, {2}},
    {"sspa_tweezer_open.png", Target::Hairs, 0, 100, {0, 1}},
    {"sspa_brush.png", Target::Face, 0, 200, {}},
    {"sspa_cucember.png", Target::Face, 0, 0, {}},
    {"sspa_cucember.png", Target::Face, 0, 0, {}},
    {"sspa_shower.png", Target::Face, 0, 0, {}},
    {"p3_cream.png", Target::None, 0, 0, {}},
    // The completion popup's home button, in the last dump.
    {"c_home.png", Target::None, 0, 0, {}},
};

// The sounds that mark the steps, and the coin of each paying step.
const std::vector<std::string> kStepSounds = {
    "m_soap_apply.mp3", "m_coin.mp3",  "m_wash_shower.mp3", "m_coin.mp3",      "m_steamer.mp3",
    "m_dryer.mp3",      "m_dryer.mp3", "m_dryer.mp3",       "m_dryer.mp3",     "m_coin.mp3",
    "m_pimples.mp3",    "m_pin.mp3",   "m_pin.mp3",         "m_pin.mp3",       "m_pin.mp3",
    "m_cotton.mp3",     "m_coin.mp3",  "m_coin.mp3",        "m_eye_brows.mp3", "m_coin.mp3",
    "m_coin.mp3",       "m_coin.mp3",  "m_coin.mp3",        "m_scene_done.mp3"};

struct Gesture {
    float fromX, fromY, toX, toY;
};

// The tap, press or drag that follows each "dump -" of the script.
std::vector<Gesture> gesturesAfterDumps(const std::string& file) {
    std::ifstream in(file);
    std::vector<Gesture> out;
    bool wanted = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "dump -") wanted = true;
        Gesture g{};
        if (wanted &&
            std::sscanf(line.c_str(), "drag %f %f %f %f", &g.fromX, &g.fromY, &g.toX, &g.toY) == 4) {
        } else if (wanted && (std::sscanf(line.c_str(), "tap %f %f", &g.fromX, &g.fromY) == 2 ||
                              std::sscanf(line.c_str(), "press %f %f", &g.fromX, &g.fromY) == 2)) {
            g.toX = g.fromX;
            g.toY = g.fromY;
        } else {
            continue;
        }
        out.push_back(g);
        wanted = false;
    }
    return out;
}

std::vector<std::string> stepSounds(const std::string& dump) {
    std::vector<std::string> out;
    for (const std::string& f : testsupport::soundsPlayed(dump))
        for (const std::string& s : kStepSounds)
            if (f == s) {
                out.push_back(f);
                break;
            }
    return out;
}

class SpaTreatment : public testing::TestWithParam<int> {};

TEST_P(SpaTreatment, EveryPressOnItsToolEveryDragOnItsTargetAndTheStepsInOrder) {
    const std::string script = std::string(MAKEOVER_SCENARIOS_DIR) + "/spa_treatment.txt";
    testsupport::CommandResult run = testsupport::runCommand(
        std::string(MAKEOVER_BINARY) + " --headless --seed 7 --fps " + std::to_string(GetParam()) +
        " --assets " + MAKEOVER_ASSETS_DIR + " --script " + script);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> dumps = testsupport::splitDumps(run.output);
    std::vector<Gesture> gestures = gesturesAfterDumps(script);
    ASSERT_EQ(gestures.size(), std::size(kPicks));
    ASSERT_EQ(dumps.size(), std::size(kPicks));

    for (std::size_t i = 0; i < std::size(kPicks); ++i) {
        const Pick& pick = kPicks[i];
        const Gesture& g = gestures[i];
        SCOPED_TRACE(std::to_string(i + 1) + ": " + pick.tool);
        bool onTool = false;
        for (const DumpNode& n : testsupport::nodesShowing(dumps[i], pick.tool))
            onTool = onTool || (n.shown && n.contains(g.fromX, g.fromY));
        EXPECT_TRUE(onTool) << "the press at " << g.fromX << ", " << g.fromY << " misses the tool";

        float tipX = g.toX + pick.tipX, tipY = g.toY + pick.tipY;
        if (pick.target == Target::Face) {
            auto face = testsupport::nodesShowing(dumps[i], "sspa_bubbles_face.png");
            ASSERT_EQ(face.size(), 1u);
            EXPECT_TRUE(face[0].contains(tipX, tipY)) << "the drag ends off the face";
        }
        if (pick.target == Target::Spots || pick.target == Target::Hairs) {
            // Spots show their popped picture by the time the bud comes.
            auto marks = testsupport::nodesShowing(
                dumps[i], pick.target == Target::Spots ? "sspa_red_spot_1.png" : "sspa_eyebrow.png");
            ASSERT_EQ(marks.size(), pick.target == Target::Spots ? 4u : 3u);
            for (std::size_t k = 0; k < marks.size(); ++k) {
                bool wanted =
                    std::find(pick.hit.begin(), pick.hit.end(), static_cast<int>(k)) != pick.hit.end();
                EXPECT_EQ(marks[k].contains(tipX, tipY), wanted) << "mark " << k;
            }
        }
    }

    const std::string& end = dumps.back();
    EXPECT_EQ(testsupport::storedKey(end, "coin"), 500 + 1120);
    EXPECT_EQ(testsupport::storedKey(end, "DBCOUNT"), 5);
    EXPECT_EQ(stepSounds(end), kStepSounds);
    auto popup = testsupport::nodesShowing(end, "c_complete.png");
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_TRUE(popup[0].shown);
    EXPECT_FLOAT_EQ(popup[0].x, 320);
    EXPECT_FLOAT_EQ(popup[0].y, 548);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SpaTreatment, testing::Values(30, 60, 240),
                         [](const testing::TestParamInfo<int>& p) {
                             return std::to_string(p.param) + "fps";
                         });

} // namespace
