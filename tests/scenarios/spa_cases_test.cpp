// The spa's rules where a treatment can go another way than spa_treatment.txt: tools
// released early, tools tapped before their step, tools that work by themselves
// tapped again halfway, the dryer that has no release, two hairs in one pluck, play
// again, and balances at the ends of the stored range. Each case plays the treatment
// of spa_treatment.txt up to a step, then its own lines, and reads the state dumps.

#include "support/RunCommand.h"
#include "support/StateDumps.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::DumpNode;

namespace {

// spa_treatment.txt up to the line "# <step> ...", without its dumps and checks, with
// `settings` set first.
std::string treatmentUpTo(const std::string& step, const std::string& settings = {}) {
    std::ifstream in(std::string(MAKEOVER_SCENARIOS_DIR) + "/spa_treatment.txt");
    std::string out = settings;
    for (std::string line; std::getline(in, line);) {
        if (!step.empty() && line.rfind("# " + step + " ", 0) == 0) return out;
        if (line == "dump -" || line.rfind("expect", 0) == 0) continue;
        out += line + "\n";
    }
    return step.empty() ? out : std::string();
}

// n touch moves rubbing about (x, y), each a counting event where (x, y) counts.
std::string rubs(int x, int y, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "move " + std::to_string(x + i % 2 * 4) + " " + std::to_string(y) + "\n";
    return out;
}

struct Played {
    int status = -1;
    std::string output;
    std::vector<std::string> dumps;
};

Played play(const std::string& script) {
    fs::path file = fs::temp_directory_path() / ("makeover-spa-case-" + std::to_string(getpid()) + ".txt");
    std::ofstream(file) << script;
    testsupport::CommandResult r =
        testsupport::runCommand(std::string(MAKEOVER_BINARY) + " --headless --seed 7 --fps 60 --assets " +
                                MAKEOVER_ASSETS_DIR + " --script " + file.string());
    fs::remove(file);
    return {r.status, r.output, testsupport::splitDumps(r.output)};
}

long count(const std::string& dump, const std::string& sound) {
    auto files = testsupport::soundsPlayed(dump);
    return std::count(files.begin(), files.end(), sound);
}

// Test names and failure messages from the cases' own names.
template <class Case> std::string caseName(const testing::TestParamInfo<Case>& p) {
    std::string n = p.param.name;
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
}

DumpNode node(const std::string& dump, const std::string& picture, std::size_t index = 0) {
    auto found = testsupport::nodesShowing(dump, picture);
    return index < found.size() ? found[index] : DumpNode{};
}

// A tool put down early goes home in 1 s; it can be taken again there, and the work
// done on the face so far stays.
struct EarlyRelease {
    const char* name;
    const char* step;
    std::string work; // picks the tool up, works a little, lifts
    const char* tool;
    std::size_t toolIndex;
    float homeX, homeY;
    const char* progress; // the picture the work shows on, or nullptr
    std::size_t progressIndex;
    int progressAfterLift;
    std::string again; // takes it at home and works a little more
    int progressAfterAgain;
    friend void PrintTo(const EarlyRelease& c, std::ostream* os) { *os << c.name; }
};

const EarlyRelease kReleases[] = {
    {"soap", "2", "press 470 198\n" + rubs(330, 700, 20) + "release 330 700\n", "sspa_soap.png", 0, 470, 198,
     "sspa_bubbles_face.png", 0, 40, "press 470 198\n" + rubs(330, 700, 5), 50},
    {"shower washing", "3", "press 470 248\n" + rubs(330, 700, 20) + "release 330 700\n", "sspa_shower.png",
     0, 470, 198, "sspa_bubbles_face.png", 0, 215, "press 470 198\n" + rubs(330, 700, 5), 205},
    {"pin before the face", "5", "press 170 198\nmove 400 300\nmove 400 300\nrelease 400 300\n",
     "sspa_pimple_pin.png", 0, 170, 198, nullptr, 0, 0, "press 170 198\n", 0},
    {"cotton bud", "6", "press 470 203\n" + rubs(420, 414, 5) + "release 420 414\n", "sspa_cotton_bud.png", 0,
     470, 248, "sspa_red_spot_1.png", 0, 180, "press 470 248\n" + rubs(420, 414, 5), 105},
    {"tweezer", "7", "press 320 198\nmove 320 400\nrelease 320 400\n", "sspa_tweezer_open.png", 0, 320, 248,
     nullptr, 0, 0, "press 320 248\n", 0},
    {"brush", "8", "press 220 198\n" + rubs(300, 560, 10) + "release 300 560\n", "sspa_brush.png", 0, 220,
     198, "sspa_mask.png", 0, 50, "press 220 198\n" + rubs(300, 560, 5), 75},
    {"slice dropped off the face", "9", "press 450 258\nmove 520 400\nrelease 520 400\n", "sspa_cucember.png",
     0, 470, 248, nullptr, 0, 0, "press 470 250\n", 0},
    {"shower rinsing", "10", "press 170 198\n" + rubs(330, 700, 20) + "release 330 700\n", "sspa_shower.png",
     0, 170, 198, "sspa_mask.png", 0, 215, "press 170 198\n" + rubs(330, 700, 5), 205},
};

class SpaEarlyRelease : public testing::TestWithParam<EarlyRelease> {};

TEST_P(SpaEarlyRelease, GoesHomeAndCanBeTakenAgainWithTheWorkKept) {
    const EarlyRelease& c = GetParam();
    Played p = play(treatmentUpTo(c.step) + c.work + "wait 1.2\ndump -\n" + c.again + "dump -\n");
    ASSERT_EQ(p.status, 0) << p.output;
    ASSERT_EQ(p.dumps.size(), 2u);
    DumpNode home = node(p.dumps[0], c.tool, c.toolIndex);
    // It wiggles or pulses there, by 10 at the most.
    EXPECT_NEAR(home.x, c.homeX, 4);
    EXPECT_NEAR(home.y, c.homeY, 11);
    EXPECT_EQ(count(p.dumps[1], "m_click.mp3"), count(p.dumps[0], "m_click.mp3") + 1) << "not taken again";
    if (c.progress) {
        EXPECT_EQ(node(p.dumps[0], c.progress, c.progressIndex).opacity, c.progressAfterLift);
        EXPECT_EQ(node(p.dumps[1], c.progress, c.progressIndex).opacity, c.progressAfterAgain);
    }
    // Nothing was finished: no step paid.
    EXPECT_EQ(count(p.dumps[1], "m_coin.mp3"), count(p.dumps[0], "m_coin.mp3"));
}

INSTANTIATE_TEST_SUITE_P(Tools, SpaEarlyRelease, testing::ValuesIn(kReleases), caseName<EarlyRelease>);

// A tap on a tool that stands on the table before its step: nothing, not even a click.
struct TooEarly {
    const char* name;
    const char* step;
    std::string before;
    int x, y;
    friend void PrintTo(const TooEarly& c, std::ostream* os) { *os << c.name; }
};

const TooEarly kTooEarly[] = {
    {"soap before the shampoo", "1", "", 470, 198},
    {"soap while the hand still sweeps", "1", "tap 170 248\nwait 1.1\n", 470, 198},
    {"dryer while the shower is due", "3", "", 170, 248},
    {"cotton bud while the pin is due", "5", "", 470, 198},
    {"slice while the brush is due", "8", "", 450, 258},
    {"shower while the slices are due", "9", "", 170, 198},
};

class SpaTooEarly : public testing::TestWithParam<TooEarly> {};

TEST_P(SpaTooEarly, DoesNothing) {
    const TooEarly& c = GetParam();
    std::string tap = "tap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
    Played p = play(treatmentUpTo(c.step) + c.before + "dump -\n" + tap + "wait 1.0\ndump -\n");
    ASSERT_EQ(p.status, 0) << p.output;
    ASSERT_EQ(p.dumps.size(), 2u);
    EXPECT_EQ(count(p.dumps[1], "m_click.mp3"), count(p.dumps[0], "m_click.mp3"));
    EXPECT_EQ(testsupport::soundsPlayed(p.dumps[1]).size(), testsupport::soundsPlayed(p.dumps[0]).size());
}

INSTANTIATE_TEST_SUITE_P(Tools, SpaTooEarly, testing::ValuesIn(kTooEarly), caseName<TooEarly>);

// A tool working or travelling by itself cannot be taken again, even after the
// shampoo's sweeps (every 2 s) have freed the hands: its step runs and pays once.
struct Running {
    const char* name;
    const char* step;
    std::string start; // starts the run
    double tapAfter;   // seconds after the start ends: the tool is still on its way
    const char* tool;
    std::size_t toolIndex;
    double settle;    // seconds until the step is surely over
    int coins;        // the step's pay
    const char* mark; // a sound the run makes, with its count, or nullptr
    int marks;
    friend void PrintTo(const Running& c, std::ostream* os) { *os << c.name; }
};

const Running kRunning[] = {
    {"dryer drying", "4", "drag 170 248 300 600 1\n", 2.5, "sspa_dryer.png", 0, 6.0, 150, "m_dryer.mp3", 4},
    {"pin popping", "5", "drag 170 198 300 540 1\n", 3.0, "sspa_pimple_pin.png", 0, 6.0, 200, "m_pin.mp3", 4},
    {"tweezer after a hair", "7", "drag 320 198 360 728 1\n", 1.1, "sspa_tweezer_open.png", 0, 3.0, 0,
     nullptr, 0},
    // Held off the face through a sweep first, then laid.
    {"slice in flight", "9", "press 450 258\nmove 450 400\nwait 2.1\nmove 265 798\n", 0.5,
     "sspa_cucember.png", 0, 2.0, 0, nullptr, 0},
};

class SpaRunningTool : public testing::TestWithParam<Running> {};

TEST_P(SpaRunningTool, CannotBeTakenAgainHalfway) {
    const Running& c = GetParam();
    std::string upTo = treatmentUpTo(c.step) + c.start + "wait " + std::to_string(c.tapAfter) + "\n";
    // Where the tool is at that moment, from a first run.
    Played look = play(upTo + "dump -\n");
    ASSERT_EQ(look.status, 0) << look.output;
    ASSERT_EQ(look.dumps.size(), 1u);
    DumpNode at = node(look.dumps[0], c.tool, c.toolIndex);
    ASSERT_TRUE(at.shown);
    std::string tap = "tap " + std::to_string(std::lround(at.left + at.w / 2)) + " " +
                      std::to_string(std::lround(at.bottom + at.h / 2)) + "\n";

    Played p = play(upTo + "dump -\n" + tap + "wait " + std::to_string(c.settle) + "\ndump -\n");
    ASSERT_EQ(p.status, 0) << p.output;
    ASSERT_EQ(p.dumps.size(), 2u);
    EXPECT_EQ(count(p.dumps[1], "m_click.mp3"), count(p.dumps[0], "m_click.mp3")) << "taken again";
    long paid = testsupport::storedKey(p.dumps[1], "coin", 0) - testsupport::storedKey(p.dumps[0], "coin", 0);
    EXPECT_EQ(paid, c.coins);
    if (c.mark) {
        EXPECT_EQ(count(p.dumps[1], c.mark), c.marks);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, SpaRunningTool, testing::ValuesIn(kRunning), caseName<Running>);

// The dryer has no release: lifted before its nozzle reaches the face, it stays where
// it is, still in hand, and the next drag anywhere moves it on from there.
TEST(SpaDryer, LiftedBeforeTheFaceItStaysAndTheNextDragMovesItOn) {
    Played p = play(treatmentUpTo("4") + "press 170 248\nmove 300 300\nrelease 300 300\nwait 1.5\ndump -\n" +
                    "press 600 100\nmove 250 350\ndump -\nmove 300 600\nwait 6.0\ndump -\n");
    ASSERT_EQ(p.status, 0) << p.output;
    ASSERT_EQ(p.dumps.size(), 3u);
    DumpNode put = node(p.dumps[0], "sspa_dryer.png");
    EXPECT_FLOAT_EQ(put.x, 300);
    EXPECT_FLOAT_EQ(put.y, 300);
    DumpNode moved = node(p.dumps[1], "sspa_dryer.png");
    EXPECT_FLOAT_EQ(moved.x, 250);
    EXPECT_FLOAT_EQ(moved.y, 350);
    EXPECT_EQ(count(p.dumps[1], "m_click.mp3"), count(p.dumps[0], "m_click.mp3"));
    EXPECT_EQ(count(p.dumps[1], "m_dryer.mp3"), 0);
    // Its nozzle reaches the face: the run, and the step pays once.
    EXPECT_EQ(count(p.dumps[2], "m_dryer.mp3"), 4);
    EXPECT_EQ(testsupport::storedKey(p.dumps[2], "coin") - testsupport::storedKey(p.dumps[1], "coin"), 150);
}

// The pin starts its run when its needle's tip (60 left of and 100 above the finger,
// where its run stops put it on the spots) reaches the face: not while the tip is
// still below the chin, whatever lies 190 above the finger.
struct PinStart {
    const char* name;
    int x, y; // the finger, held there
    bool runs;
    friend void PrintTo(const PinStart& c, std::ostream* os) { *os << c.name; }
};

const PinStart kPinStarts[] = {
    {"tip below the chin though 190 above the finger is on the face", 320, 420, false},
    {"tip just below the face", 300, 495, false},
    {"tip just on the face", 300, 502, true},
    {"tip on the cheek", 330, 600, true},
};

class SpaPinStart : public testing::TestWithParam<PinStart> {};

TEST_P(SpaPinStart, WhenItsNeedleTipReachesTheFace) {
    const PinStart& c = GetParam();
    std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
    Played p = play(treatmentUpTo("5") + "press 170 198\nmove 250 300\nmove " + at + "\nmove " + at +
                    "\nwait 7.0\ndump -\n");
    ASSERT_EQ(p.status, 0) << p.output;
    ASSERT_EQ(p.dumps.size(), 1u);
    EXPECT_EQ(count(p.dumps[0], "m_pin.mp3"), c.runs ? 4 : 0);
    EXPECT_EQ(testsupport::nodesShowing(p.dumps[0], "sspa_red_spot_1.png").size(), c.runs ? 4u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Tools, SpaPinStart, testing::ValuesIn(kPinStarts), caseName<PinStart>);

// How many counting events each dragged step needs: one short leaves it open, with
// nothing paid and the tool still in hand; the last one closes it and pays. The spots
// count one by one, and the last spot cleaned closes the cotton bud's step.
struct Counted {
    const char* name;
    const char* step;
    std::string press;  // takes the tool
    std::string before; // counting events on other targets first
    int x, y;           // the finger, rubbing: its test point on the target
    int events;
    int coins;
    const char* picture; // shows the work: its opacity short of the end and at it
    std::size_t index;
    int opacityShort, opacityAtEnd;
    friend void PrintTo(const Counted& c, std::ostream* os) { *os << c.name; }
};

// The cotton bud's tip (-60, 300 from the finger) well inside each spot.
std::string spotRubs(int spot, int n) {
    const int at[4][2] = {{416, 404}, {358, 448}, {438, 448}, {388, 498}};
    return rubs(at[spot][0], at[spot][1], n);
}

const Counted kCounted[] = {
    {"soap", "2", "press 470 198\n", "", 330, 700, 111, 100, "sspa_bubbles_face.png", 0, 220, 255},
    {"wash", "3", "press 470 248\n", "", 330, 700, 113, 150, "sspa_bubbles_face.png", 0, 31, 0},
    {"brush", "8", "press 220 198\n", "", 300, 560, 45, 100, "sspa_mask.png", 0, 220, 255},
    {"rinse", "10", "press 170 198\n", "", 330, 700, 113, 100, "sspa_mask.png", 0, 31, 0},
    {"spot 0", "6", "press 470 203\n", "", 416, 404, 16, 0, "sspa_red_spot_1.png", 0, 30, 0},
    {"spot 1", "6", "press 470 203\n", "", 358, 448, 16, 0, "sspa_red_spot_1.png", 1, 30, 0},
    {"spot 2", "6", "press 470 203\n", "", 438, 448, 16, 0, "sspa_red_spot_1.png", 2, 30, 0},
    {"spot 3", "6", "press 470 203\n", "", 388, 498, 16, 0, "sspa_red_spot_1.png", 3, 30, 0},
    {"the last spot", "6", "press 470 203\n", spotRubs(0, 16) + spotRubs(2, 16) + spotRubs(1, 16), 388, 498,
     16, 100, "sspa_red_spot_1.png", 3, 30, 0},
};

class SpaCountedStep : public testing::TestWithParam<Counted> {};

TEST_P(SpaCountedStep, OneEventShortLeavesItOpenTheLastClosesAndPays) {
    const Counted& c = GetParam();
    std::string rubbing = rubs(c.x, c.y, c.events);
    std::string last = rubbing.substr(rubbing.rfind("move"));
    Played p = play(treatmentUpTo(c.step) + "dump -\n" + c.press + c.before + rubs(c.x, c.y, c.events - 1) +
                    "dump -\n" + last + "dump -\n");
    ASSERT_EQ(p.status, 0) << p.output;
    ASSERT_EQ(p.dumps.size(), 3u);
    long start = testsupport::storedKey(p.dumps[0], "coin");
    EXPECT_EQ(testsupport::storedKey(p.dumps[1], "coin"), start) << "paid one event short";
    EXPECT_EQ(count(p.dumps[1], "m_coin.mp3"), count(p.dumps[0], "m_coin.mp3"));
    EXPECT_EQ(node(p.dumps[1], c.picture, c.index).opacity, c.opacityShort);
    EXPECT_EQ(testsupport::storedKey(p.dumps[2], "coin"), start + c.coins);
    EXPECT_EQ(node(p.dumps[2], c.picture, c.index).opacity, c.opacityAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Steps, SpaCountedStep, testing::ValuesIn(kCounted), caseName<Counted>);

// Where hairs 0 and 1 overlap one event plucks both; after a pluck the tweezer must
// be taken again before it plucks another.
TEST(SpaTweezer, PlucksTwoOverlappingHairsInOneEventThenMustBeTakenAgain) {
    Played p = play(treatmentUpTo("7") + "press 320 198\nmove 260 728\nwait 0.1\ndump -\n" +
                    "move 360 728\nwait 0.1\ndump -\nrelease 360 728\nwait 2.5\n" +
                    "press 320 248\nmove 360 728\nwait 0.1\ndump -\nrelease 360 728\nwait 3.0\ndump -\n");
    ASSERT_EQ(p.status, 0) << p.output;
    ASSERT_EQ(p.dumps.size(), 4u);
    auto hairsLeft = [](const std::string& dump) {
        std::vector<bool> left;
        for (const DumpNode& h : testsupport::nodesShowing(dump, "sspa_eyebrow.png"))
            left.push_back(h.y == 828);
        return left;
    };
    EXPECT_EQ(hairsLeft(p.dumps[0]), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(node(p.dumps[0], "sspa_tweezer_close.png").picture.empty());
    EXPECT_EQ(hairsLeft(p.dumps[1]), (std::vector<bool>{false, false, true}))
        << "plucked without a new pick-up";
    EXPECT_EQ(hairsLeft(p.dumps[2]), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(testsupport::storedKey(p.dumps[3], "coin") - testsupport::storedKey(p.dumps[0], "coin"), 120);
    EXPECT_EQ(count(p.dumps[3], "m_click.mp3") - count(p.dumps[0], "m_click.mp3"), 1);
}

// Play again after a whole treatment builds a fresh spa, which pays again.
TEST(SpaPlayAgain, StartsAFreshTreatment) {
    std::string whole = treatmentUpTo("");
    whole = whole.substr(0, whole.rfind("tap 195 698"));
    Played p = play(whole + "tap 195 578\nwait 1.1\ndump -\n" + "tap 170 248\nwait 2.1\n" +
                    "drag 470 198 330 900 10\nwait 1.0\ndump -\n");
    ASSERT_EQ(p.status, 0) << p.output;
    ASSERT_EQ(p.dumps.size(), 2u);
    const std::string& fresh = p.dumps[0];
    EXPECT_NE(fresh.find("\"class\":\"Scene_Spa\""), std::string::npos);
    EXPECT_FALSE(node(fresh, "c_complete.png").shown);
    EXPECT_FALSE(node(fresh, "c_btn_next.png").shown);
    EXPECT_FLOAT_EQ(node(fresh, "sspa_soap.png").x, 470);
    EXPECT_FLOAT_EQ(node(fresh, "sspa_soap.png").y, 198);
    EXPECT_EQ(node(fresh, "sspa_bubbles_face.png").opacity, 0);
    EXPECT_EQ(node(fresh, "sspa_mask.png").opacity, 0);
    EXPECT_EQ(testsupport::nodesShowing(fresh, "sspa_red_spot.png").size(), 4u);
    EXPECT_EQ(testsupport::nodesShowing(fresh, "sspa_eyebrow.png").size(), 3u);
    EXPECT_EQ(testsupport::storedKey(fresh, "coin"), 1620);
    EXPECT_EQ(testsupport::storedKey(p.dumps[1], "coin"), 1720);
}

// Balances and counts at the ends of the stored range neither wrap nor break the
// treatment: the pay stops at the top, a debt shrinks, the count stays at its top.
struct Extreme {
    const char* name;
    std::string settings;
    long coinAfter;
    long countAfter;
    friend void PrintTo(const Extreme& c, std::ostream* os) { *os << c.name; }
};

const Extreme kExtremes[] = {
    {"at the top", "set coin 2147483600\nset DBCOUNT 2147483647\n", 2147483647, 2147483647},
    {"far in debt", "set coin -2147483648\n", -2147483648L + 1120, 2},
};

class SpaStoredRange : public testing::TestWithParam<Extreme> {};

TEST_P(SpaStoredRange, TheTreatmentPaysWithinIt) {
    const Extreme& c = GetParam();
    // The treatment's own balance and count give way to the case's.
    std::string whole = treatmentUpTo("");
    for (const char* own : {"set coin 500\n", "set DBCOUNT 4\n"})
        whole.erase(whole.find(own), std::string(own).size());
    Played p = play(c.settings + whole + "dump -\n");
    ASSERT_EQ(p.status, 0) << p.output;
    ASSERT_EQ(p.dumps.size(), 1u);
    EXPECT_EQ(testsupport::storedKey(p.dumps[0], "coin"), c.coinAfter);
    EXPECT_EQ(testsupport::storedKey(p.dumps[0], "DBCOUNT"), c.countAfter);
    EXPECT_NE(p.dumps[0].find("\"class\":\"Scene_Home\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Balances, SpaStoredRange, testing::ValuesIn(kExtremes), caseName<Extreme>);

} // namespace
