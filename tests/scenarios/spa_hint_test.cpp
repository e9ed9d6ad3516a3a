// The spa's hint through spa_treatment.txt: at every step, a touch that does nothing
// and then 5 s without one bring the pointing hand, on the tool of the step (beside
// it where the tool is only tapped, and beside the next button at the end); before
// the 5 s it is not there. A press through the hand takes the tool under it.

#include "support/RunCommand.h"
#include "support/StateDumps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

using testsupport::DumpNode;

namespace {

// A touch on the tiles beside the girl: no tool is there.
const std::string kNothing = "tap 620 560\n";
const std::string kProbe = kNothing + "wait 4.8\ndump -\nwait 0.5\ndump -\n";

struct Probe {
    std::string tool; // the picture the next press starts on
    bool tapped;      // taken with a tap (pointed at from beside), not dragged
    float pressX = 0, pressY = 0;
};

std::string run(const std::string& script) {
    auto r = testsupport::runScriptText(script, "--seed 7 --fps 60");
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
    return r.output;
}

// The hand's fingertip: the middle of the picture's left edge, turned with the picture.
bool fingertip(const std::string& dump, float& x, float& y, DumpNode& hand, bool* above = nullptr) {
    auto hands = testsupport::nodesShowing(dump, "ui_hint_hand.png");
    if (hands.size() != 1 || !hands[0].shown) return false;
    hand = hands[0];
    auto at = dump.find("\"picture\":\"ui_hint_hand.png\"");
    auto end = dump.find("\"children\"", at);
    bool turned = testsupport::field(dump, "scale", at, end) == "-1";
    bool down = testsupport::field(dump, "rotation", at, end) == "-90";
    x = down ? hand.left + hand.w / 2 : turned ? hand.left + hand.w : hand.left;
    y = down ? hand.bottom : hand.bottom + hand.h / 2;
    if (above) *above = down;
    return true;
}

bool overlap(const DumpNode& a, const DumpNode& b) {
    return a.left < b.left + b.w && b.left < a.left + a.w && a.bottom < b.bottom + b.h &&
           b.bottom < a.bottom + a.h;
}

TEST(SpaHint, AtEveryStepTheHandShowsTheToolAfterFiveIdleSeconds) {
    const std::vector<std::pair<std::string, bool>> tools = {
        {"sspa_shampoo.png", true},       {"sspa_soap.png", false},       {"sspa_shower.png", false},
        {"sspa_dryer.png", false},        {"sspa_pimple_pin.png", false}, {"sspa_cotton_bud.png", false},
        {"sspa_tweezer_open.png", false}, {"sspa_brush.png", false},      {"sspa_cucember.png", false},
        {"sspa_shower.png", false},       {"p3_cream.png", true},         {"c_btn_next.png", true}};
    std::ifstream in(std::string(MAKEOVER_SCENARIOS_DIR) + "/spa_treatment.txt");
    std::string script;
    std::vector<Probe> probes;
    bool waitingForPress = false, nextButtonProbed = false;
    const std::regex heading("^# ([0-9]+) .*"), press("^(tap|drag) ([0-9]+) ([0-9]+).*");
    for (std::string line; std::getline(in, line);) {
        if (line == "dump -" || line.rfind("expect", 0) == 0) continue;
        std::smatch m;
        bool atNext = line == "tap 550 968" && !nextButtonProbed;
        if (std::regex_match(line, m, heading) || atNext) {
            std::size_t i = atNext ? 11 : std::stoul(m[1]) - 1;
            nextButtonProbed = nextButtonProbed || atNext;
            ASSERT_LT(i, tools.size()) << line;
            script += kProbe;
            probes.push_back({tools[i].first, tools[i].second});
            waitingForPress = true;
        }
        if (waitingForPress && std::regex_match(line, m, press)) {
            probes.back().pressX = std::stof(m[2]);
            probes.back().pressY = std::stof(m[3]);
            waitingForPress = false;
        }
        script += line + "\n";
    }
    ASSERT_EQ(probes.size(), 12u);
    auto dumps = testsupport::splitDumps(run(script));
    ASSERT_EQ(dumps.size(), 2 * probes.size());
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const Probe& p = probes[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + p.tool);
        float x = 0, y = 0;
        bool above = false;
        DumpNode hand;
        EXPECT_FALSE(fingertip(dumps[2 * i], x, y, hand)) << "shown before 5 s without a touch";
        ASSERT_TRUE(fingertip(dumps[2 * i + 1], x, y, hand, &above)) << "not shown after 5 s without a touch";
        // The tool of the step: the one the treatment's next press starts on.
        const DumpNode* tool = nullptr;
        auto nodes = testsupport::nodesShowing(dumps[2 * i + 1], p.tool);
        for (const auto& n : nodes)
            if (n.shown && n.contains(p.pressX, p.pressY)) tool = &n;
        ASSERT_NE(tool, nullptr) << "no " << p.tool << " under the press at " << p.pressX << " " << p.pressY;
        if (p.tapped) {
            // Beside a button, never over it.
            EXPECT_FALSE(overlap(hand, *tool));
            if (above) {
                EXPECT_LT(std::abs(y - tool->bottom - tool->h), 10.f);
                EXPECT_TRUE(x > tool->left && x < tool->left + tool->w);
            } else {
                EXPECT_LT(std::min(std::abs(x - tool->left), std::abs(x - tool->left - tool->w)), 10.f);
                EXPECT_TRUE(y > tool->bottom && y < tool->bottom + tool->h);
            }
        } else {
            EXPECT_TRUE(tool->contains(x, y)) << "the fingertip " << x << " " << y << " is not on the tool";
        }
    }
}

TEST(SpaHint, APressThroughTheHandTakesTheToolUnderIt) {
    // Up to the soap's step, the hand shown on the soap; pressed where both are, moved to the face.
    std::ifstream in(std::string(MAKEOVER_SCENARIOS_DIR) + "/spa_treatment.txt");
    std::string script;
    for (std::string line; std::getline(in, line) && line.rfind("# 2 ", 0) != 0;)
        if (line != "dump -" && line.rfind("expect", 0) != 0) script += line + "\n";
    auto shown = testsupport::splitDumps(run(script + kProbe));
    ASSERT_EQ(shown.size(), 2u);
    float x = 0, y = 0;
    DumpNode hand;
    ASSERT_TRUE(fingertip(shown[1], x, y, hand));
    auto soap = testsupport::nodesShowing(shown[1], "sspa_soap.png");
    ASSERT_EQ(soap.size(), 1u);
    // A point of the hand's picture over the soap, a little in from the fingertip.
    float px = x + (hand.left < x ? -12.f : 12.f), py = y;
    ASSERT_TRUE(hand.contains(px, py) && soap[0].contains(px, py));
    char touch[96];
    std::snprintf(touch, sizeof touch, "press %.0f %.0f\nmove 330 700\ndump -\n", px, py);
    auto after = testsupport::splitDumps(run(script + kProbe + touch));
    ASSERT_EQ(after.size(), 3u);
    auto held = testsupport::nodesShowing(after[2], "sspa_soap.png");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].x, 330);
    EXPECT_EQ(held[0].y, 700);
    EXPECT_FALSE(fingertip(after[2], x, y, hand)) << "the hand stays after the touch";
}

} // namespace
