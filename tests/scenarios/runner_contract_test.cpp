// The scenario runner's contract as outside checks rely on it: exit statuses and
// messages that name the line.

#include "automation/Script.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Result = testsupport::CommandResult;

Result runGame(const std::string& args, const std::string& script) {
    std::string cmd = std::string("printf '%b' '") + script + "' | " + MAKEOVER_BINARY + " --assets " +
                      MAKEOVER_ASSETS_DIR + " --seed 1 " + args;
    return testsupport::runCommand(cmd);
}

struct ContractCase {
    const char* args;
    const char* script;
    int status;
    const char* says; // part of what it prints
};

void PrintTo(const ContractCase& c, std::ostream* os) {
    *os << c.args << " | " << c.says;
}

class RunnerContract : public testing::TestWithParam<ContractCase> {};

TEST_P(RunnerContract, ExitsAndSays) {
    const ContractCase& c = GetParam();
    Result r = runGame(c.args, c.script);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerContract,
    testing::Values(
        ContractCase{"--headless --script -", "wait 1\\nexpect scene Scene_Splash\\n", 0, ""},
        ContractCase{"--headless --script -", "# a comment\\nwait 4.2\\nexpect scene Scene_Splash\\n", 1,
                     "line 3: expected scene Scene_Splash, found Scene_Home"},
        ContractCase{"--headless --script -", "wait 1\\nexpect key coin 5\\n", 1,
                     "line 2: expected key coin = 5, found nothing stored"},
        // A malformed line stops the run before anything plays.
        ContractCase{"--headless --script -", "wait 1\\ntap 10\\n", 2, "line 2: tap takes 2 numbers"},
        ContractCase{"--headless --script -", "wait 1\\n\\njump 3\\n", 2, "line 3: unknown command"},
        ContractCase{"--headless --script -", "wait -1\\n", 2, "line 1: a duration cannot be negative"},
        ContractCase{"--headless --script -", "set coin 99999999999\\n", 2, "line 1: set takes"},
        ContractCase{"--headless --script -", "expect sound\\n", 2, "line 1: malformed expect sound"},
        ContractCase{"--headless --fps 0 --script -", "", 2, "--fps takes a whole number"},
        ContractCase{"--headless", "", 2, "--headless needs --script"},
        ContractCase{"--headless --script - --bogus", "", 2, "unknown option '--bogus'"},
        ContractCase{"--headless --script /nonexistent/script.txt", "", 2, "cannot read script"},
        // Numbers are read as they are checked (every case: the parser's table in script_test.cpp);
        // a few here end to end.
        ContractCase{"--headless --script -", "wait 1\\nset coin 1e3\\n", 2, "line 2: set takes"},
        ContractCase{"--headless --script -", "wait 1e9\\n", 2, "line 1: '1e9' is not a duration"},
        ContractCase{"--headless --script -", "tap 3e2 100\\n", 2, "line 1: '3e2' is not a coordinate"},
        ContractCase{"--headless --script -", "wait .5\\ntap -20.25 100.\\nexpect scene Scene_Splash\\n", 0,
                     ""},
        // A byte-order mark opens the script (octal: the test's shell is a plain sh).
        ContractCase{"--headless --script -", "\\0357\\0273\\0277wait 1\\nexpect scene Scene_Splash\\n", 0,
                     ""},
        ContractCase{"--headless --script /", "", 2, "/ is a folder, not a script"},
        ContractCase{"--headless --script - < /", "", 2, "standard input: could not be read"},
        // An unknown picture draws as nothing; the screenshot is still written.
        ContractCase{"--headless --script -", "screenshot /dev/null/x.png\\n", 1, "line 1: "}));

TEST(RunnerDump, HoldsEveryListedField) {
    Result r = runGame("--headless --script -", "wait 4.5\\nkey back\\ndump -\\n");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* field : {"\"time\":",
                              "\"scenes\":[{\"class\":\"Scene_Home\"}]",
                              "\"keys\":{",
                              "\"sounds\":[",
                              "\"file\":\"m_bg.mp3\",\"loop\":true",
                              "\"commands\":[",
                              "\"showSlot1\"",
                              "\"urls\":[",
                              "\"tree\":{",
                              "\"type\":\"sprite\"",
                              "\"class\":\"Scene_Home\"",
                              "\"picture\":\"sh_bg.jpg\"",
                              "\"pos\":[",
                              "\"z\":",
                              "\"scale\":",
                              "\"rotation\":",
                              "\"opacity\":",
                              "\"visible\":",
                              "\"shown\":",
                              "\"box\":[",
                              "\"children\":["})
        EXPECT_NE(r.output.find(field), std::string::npos) << field;
}

// --captions names the pictures in screenshots; without it the frame shows the pictures alone.
TEST(RunnerCaptions, DrawnOverTheSpritesOnlyWhenAsked) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string plain = (dir / "captions-off.png").string(), named = (dir / "captions-on.png").string();
    for (auto [args, file] :
         {std::pair{"--headless --script -", plain}, {"--headless --captions --script -", named}}) {
        Result r = runGame(args, "wait 7\\nscreenshot " + file + "\\n");
        ASSERT_EQ(r.status, 0) << r.output;
    }
    auto load = [](const std::string& path) {
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        std::vector<unsigned char> v;
        if (px) v.assign(px, px + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(px);
        return v;
    };
    const auto off = load(plain), on = load(named);
    ASSERT_EQ(off.size(), 640u * 1096 * 4);
    ASSERT_EQ(on.size(), off.size());
    // The play button rests at (490, 548), pixel row 548: its caption lies on it.
    long changed = 0;
    for (int y = 548 - 60; y < 548 + 60; ++y)
        for (int x = 490 - 60; x < 490 + 60; ++x)
            for (int k = 0; k < 3; ++k)
                changed += off[(static_cast<std::size_t>(y) * 640 + x) * 4 + k] !=
                           on[(static_cast<std::size_t>(y) * 640 + x) * 4 + k];
    EXPECT_GT(changed, 300) << "no caption over the play button";
    std::filesystem::remove(plain);
    std::filesystem::remove(named);
}

// The edges of the script's numbers, through the parser itself: a wait of nothing and
// touches at the farthest coordinates are taken, one step beyond is refused.
struct ScriptEdge {
    const char* line;
    bool taken;
    std::vector<double> numbers;
};

TEST(RunnerScript, NumbersAtTheirEdges) {
    const ScriptEdge cases[] = {
        {"wait 0", true, {0}},
        {"wait 0.0", true, {0}},
        {"wait 86400", true, {86400}},
        {"drag 1 2 3 4 0", true, {1, 2, 3, 4, 0}},
        {"tap 100000 -100000", true, {100000, -100000}},
        {"press -100000 100000", true, {-100000, 100000}},
        {"move 100000.0 0", true, {100000, 0}},
        {"drag -100000 -100000 100000 100000 1", true, {-100000, -100000, 100000, 100000, 1}},
        {"tap 100000.5 0", false, {}},
        {"release 0 -100001", false, {}},
        {"drag 100001 0 0 0 1", false, {}},
        {"wait -0.001", false, {}},
        {"wait 86400.001", false, {}},
    };
    for (const ScriptEdge& c : cases) {
        SCOPED_TRACE(c.line);
        std::istringstream in(std::string(c.line) + "\n");
        automation::Script script;
        std::string error;
        EXPECT_EQ(automation::parseScript(in, script, error), c.taken) << error;
        if (!c.taken) {
            EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
            continue;
        }
        ASSERT_EQ(script.commands.size(), 1u);
        EXPECT_EQ(script.commands[0].numbers, c.numbers);
    }
}

// Whole-number options take digits alone: trailing junk or a decimal point is refused
// with exit 2, before anything plays; the edges of their ranges are taken.
TEST(RunnerOptions, WholeNumbersAreDigitsAlone) {
    const ContractCase cases[] = {
        {"--headless --fps 60x --script -", "", 2, "--fps takes a whole number from 1 to 1000, not '60x'"},
        {"--headless --fps 60.5 --script -", "", 2, "--fps takes a whole number"},
        {"--headless --fps 30.0 --script -", "", 2, "--fps takes a whole number"},
        {"--headless --seed 7abc --script -", "", 2, "--seed takes a whole number from 0 to 4294967295"},
        {"--headless --seed 1.5 --script -", "", 2, "--seed takes a whole number"},
        {"--headless --seed 4294967296 --script -", "", 2, "--seed takes a whole number"},
        {"--headless --frames 10x --script -", "", 2,
         "--frames takes a whole number from 1 to 1000000, not '10x'"},
        {"--headless --frames 2.5 --script -", "", 2, "--frames takes a whole number"},
        {"--headless --fps 1000 --seed 4294967295 --script -", "wait 0\nexpect scene Scene_Splash\n", 0, ""},
        {"--headless --fps 1 --seed 0 --script -", "wait 0\ntap 100000 -100000\ntap -100000 100000\n", 0, ""},
    };
    for (const ContractCase& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = runGame(c.args, c.script);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

// A replace fades the outgoing scene to black, then the incoming one up from it: a
// screenshot in the first half shows the splash darkened, one in the second half the
// home scene (the splash hands over at 3 s with a 1 s fade).
TEST(RunnerScreenshots, EachHalfOfAFadeShowsItsScene) {
    const auto dir = std::filesystem::temp_directory_path();
    auto file = [&](const std::string& name) {
        return (dir / ("fade-" + std::to_string(getpid()) + "-" + name + ".png")).string();
    };
    const std::string splash = file("splash"), home = file("home");
    struct Moment {
        const char* name;
        double at;
        bool outgoing;
        double black; // how dark the fade makes it
    };
    const Moment moments[] = {
        {"a fifth in", 3.2, true, 0.4},
        {"just before half-way", 3.45, true, 0.9},
        {"just after half-way", 3.55, false, 0.9},
        {"four fifths in", 3.8, false, 0.4},
    };
    std::string script = "wait 2.9\nscreenshot " + splash + "\n";
    double now = 2.9;
    for (const Moment& m : moments) {
        script += "wait " + std::to_string(m.at - now) + "\nscreenshot " + file(std::to_string(m.at)) + "\n";
        now = m.at;
    }
    script += "wait 1.2\nscreenshot " + home + "\n";
    Result r = runGame("--headless --script -", script);
    ASSERT_EQ(r.status, 0) << r.output;

    auto load = [](const std::string& path) {
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
        std::vector<unsigned char> v;
        if (px) v.assign(px, px + static_cast<std::size_t>(w) * h * 3);
        stbi_image_free(px);
        std::filesystem::remove(path);
        return v;
    };
    const auto before = load(splash), after = load(home);
    ASSERT_EQ(before.size(), 640u * 1096 * 3);
    ASSERT_EQ(after.size(), before.size());
    // How far a darkened frame lies from a scene darkened as much, over a stretch of
    // wall that stands still in both scenes (pixel rows from the top): 0 is the same.
    auto distance = [](const std::vector<unsigned char>& shot, const std::vector<unsigned char>& scene,
                       double keep) {
        double sum = 0;
        int n = 0;
        for (int y = 300; y < 650; ++y)
            for (int x = 560; x < 640; ++x)
                for (int k = 0; k < 3; ++k, ++n) {
                    std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 3 + k;
                    sum += std::abs(shot[i] - scene[i] * keep);
                }
        return sum / n;
    };
    ASSERT_GT(distance(before, after, 1), 10) << "the two scenes look alike";
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        const auto shot = load(file(std::to_string(m.at)));
        ASSERT_EQ(shot.size(), before.size());
        const double keep = 1 - m.black;
        const double toOut = distance(shot, before, keep), toIn = distance(shot, after, keep);
        EXPECT_LT(m.outgoing ? toOut : toIn, 3)
            << "not the " << (m.outgoing ? "outgoing" : "incoming") << " scene";
        EXPECT_GT(m.outgoing ? toIn : toOut, 3 * (m.outgoing ? toOut : toIn) + 1);
        // Darkened by the fade, not shown whole or black.
        EXPECT_GT(distance(shot, m.outgoing ? before : after, 1), 5 * keep);
    }
}

} // namespace
