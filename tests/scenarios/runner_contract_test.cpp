// The scenario runner's contract as outside checks rely on it: exit statuses and
// messages that name the line.

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

} // namespace
