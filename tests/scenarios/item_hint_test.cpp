// The hint of the dress-up, the make-up and the photo: after 5 s without a touch the
// hand points at a category not used yet, from beside its button, then travels to
// beside the category's first item; tapped open, the category's first item; with an
// item on, the next unused category. It never lies over the button it points at.

#include "support/RunCommand.h"
#include "support/StateDumps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using testsupport::DumpNode;

namespace {

struct Activity {
    const char* name;
    const char* girl; // the tap on the selection screen
    const char* prefix;
    int categories;
};

std::string run(const std::string& script) {
    auto r = testsupport::runScriptText(script, "--seed 7 --fps 60");
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
    return r.output;
}

struct Hand {
    bool shown = false;
    bool above = false; // turned to point down at what lies below it
    DumpNode box;
    float tipX = 0, tipY = 0;
};

// The fingertip: the middle of the picture's left edge, turned with the picture.
Hand handIn(const std::string& dump) {
    Hand h;
    auto hands = testsupport::nodesShowing(dump, "ui_hint_hand.png");
    if (hands.size() != 1 || !hands[0].shown) return h;
    h.shown = true;
    h.box = hands[0];
    auto at = dump.find("\"picture\":\"ui_hint_hand.png\"");
    auto end = dump.find("\"children\"", at);
    bool turned = testsupport::field(dump, "scale", at, end) == "-1";
    h.above = testsupport::field(dump, "rotation", at, end) == "-90";
    h.tipX = h.above ? h.box.left + h.box.w / 2 : turned ? h.box.left + h.box.w : h.box.left;
    h.tipY = h.above ? h.box.bottom : h.box.bottom + h.box.h / 2;
    return h;
}

bool overlap(const DumpNode& a, const DumpNode& b) {
    return a.left < b.left + b.w && b.left < a.left + a.w && a.bottom < b.bottom + b.h &&
           b.bottom < a.bottom + a.h;
}

// The hand's fingertip is at the edge of the box, the hand beside it, not over it.
bool besideOf(const Hand& hand, const DumpNode& b) {
    if (overlap(hand.box, b)) return false;
    if (hand.above)
        return std::fabs(hand.tipY - b.bottom - b.h) < 10 && hand.tipX > b.left && hand.tipX < b.left + b.w;
    bool atEdge = std::min(std::fabs(hand.tipX - b.left), std::fabs(hand.tipX - b.left - b.w)) < 10;
    return atEdge && hand.tipY > b.bottom && hand.tipY < b.bottom + b.h;
}

// The shown button with that picture the hand points at from beside, if it does.
bool pointsAt(const Hand& hand, const std::string& dump, const std::string& picture,
              DumpNode* found = nullptr) {
    for (const auto& b : testsupport::nodesShowing(dump, picture)) {
        if (!b.shown || !besideOf(hand, b)) continue;
        if (found) *found = b;
        return true;
    }
    return false;
}

std::string button(const Activity& a, int category, int item = -1) {
    std::string s = std::string(a.prefix) + "_btn_" + std::to_string(category + 1);
    return (item < 0 ? s : s + "_" + std::to_string(item + 1)) + ".png";
}

void PrintTo(const Activity& a, std::ostream* os) {
    *os << a.name;
}

class ItemHint : public testing::TestWithParam<Activity> {};

TEST_P(ItemHint, PointsAtAnUnusedCategoryThenAtItsItem) {
    const Activity& a = GetParam();
    const std::string reach = std::string("set DBCOUNT 2\nset ARRVAL 7\nwait 5.5\ntap 490 548\nwait 4.7\n") +
                              "tap " + a.girl + "\nwait 8.0\nexpect scene " + a.name + "\n";
    // The hand's round: at the category for 0.8 s, on its way for 1 s, at the item.
    const std::string probe = "tap 320 1090\nwait 4.8\ndump -\nwait 0.5\ndump -\nwait 1.8\ndump -\n";
    auto first = testsupport::splitDumps(run(reach + probe));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_FALSE(handIn(first[0]).shown);
    Hand atCategory = handIn(first[1]), atItem = handIn(first[2]);
    ASSERT_TRUE(atCategory.shown && atItem.shown);
    // Nothing is used yet: which category, and is it open already (its items shown)?
    int category = -1;
    DumpNode categoryButton;
    for (int c = 0; c < a.categories && category < 0; ++c)
        if (pointsAt(atCategory, first[1], button(a, c), &categoryButton)) category = c;
    if (category < 0) {
        // An open category: the hand points at its first item, and only taps.
        for (int c = 0; c < a.categories && category < 0; ++c)
            if (pointsAt(atCategory, first[1], button(a, c, 0))) category = c;
        ASSERT_GE(category, 0) << "the hand points at neither a category nor a first item:\n" << first[1];
        EXPECT_TRUE(pointsAt(atItem, first[2], button(a, category, 0)));
        return;
    }
    // Its first item is not shown yet: the hand ends beside where it will be.
    auto item = testsupport::nodesShowing(first[2], button(a, category, 0));
    ASSERT_EQ(item.size(), 1u);
    EXPECT_TRUE(besideOf(atItem, item[0])) << first[2];

    // Opened with a tap through the hand's round: the hint goes, and comes back on the item.
    char tap[64];
    std::snprintf(tap, sizeof tap, "tap %.0f %.0f\n", categoryButton.left + categoryButton.w / 2,
                  categoryButton.bottom + categoryButton.h / 2);
    auto second =
        testsupport::splitDumps(run(reach + probe + tap + "dump -\nwait 4.9\ndump -\nwait 0.4\ndump -\n"));
    ASSERT_EQ(second.size(), 6u);
    EXPECT_FALSE(handIn(second[3]).shown);
    EXPECT_FALSE(handIn(second[4]).shown);
    EXPECT_TRUE(pointsAt(handIn(second[5]), second[5], button(a, category, 0)));

    // The item put on: the hand points at another category, not used yet.
    std::string opened = reach + probe + tap;
    std::snprintf(tap, sizeof tap, "tap %.0f %.0f\n", item[0].left + item[0].w / 2,
                  item[0].bottom + item[0].h / 2);
    auto third = testsupport::splitDumps(run(opened + tap + "wait 2\n" + probe));
    ASSERT_EQ(third.size(), 6u);
    Hand next = handIn(third[4]);
    ASSERT_TRUE(next.shown);
    int other = -1;
    for (int c = 0; c < a.categories && other < 0; ++c)
        if (pointsAt(next, third[4], button(a, c))) other = c;
    EXPECT_GE(other, 0) << "the hand points at no category:\n" << third[4];
    EXPECT_NE(other, category);
}

std::string activityName(const testing::TestParamInfo<Activity>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Activities, ItemHint,
                         testing::Values(Activity{"Scene_DressUp", "195 448", "sd", 5},
                                         Activity{"Scene_MakeUp", "490 648", "sm", 4},
                                         Activity{"Scene_Photo", "200 898", "sp", 4}),
                         activityName);

} // namespace
