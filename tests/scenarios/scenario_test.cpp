// Runs every scenario script in this folder through `makeover --headless`.
//
// A script's header comments may say:
//   # exit: N        the exit status it must end with (default 0)
//   # fps: 30 60 240 run it at each of these frame rates (default 60)
//   # data: fresh    run it on a fresh settings file (default: a store in memory)

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Scenario {
    fs::path file;
    int exitStatus = 0;
    std::vector<int> fps{60};
    bool freshData = false;
};

Scenario readHeader(const fs::path& file) {
    Scenario s;
    s.file = file;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line) && line.rfind("#", 0) == 0) {
        std::istringstream words(line.substr(1));
        std::string key;
        words >> key;
        if (key == "exit:") words >> s.exitStatus;
        if (key == "fps:") {
            s.fps.clear();
            for (int f; words >> f;) s.fps.push_back(f);
        }
        if (key == "data:") s.freshData = true;
    }
    return s;
}

std::vector<Scenario> allScenarios() {
    std::vector<Scenario> out;
    for (const auto& e : fs::directory_iterator(MAKEOVER_SCENARIOS_DIR))
        if (e.path().extension() == ".txt") out.push_back(readHeader(e.path()));
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return out;
}

// Test names and failure messages show the script, not the struct's bytes.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.file.filename().string();
}

using Result = testsupport::CommandResult;

class ScenarioScripts : public testing::TestWithParam<Scenario> {};

TEST_P(ScenarioScripts, RunsToItsExpectedEnd) {
    const Scenario& s = GetParam();
    for (int fps : s.fps) {
        fs::path data = fs::temp_directory_path() / ("makeover-scenario-" + s.file.stem().string() + "-" +
                                                     std::to_string(fps) + "-" + std::to_string(getpid()));
        fs::remove_all(data);
        std::string cmd = std::string("cd ") + fs::temp_directory_path().string() + " && " + MAKEOVER_BINARY +
                          " --headless --seed 7 --fps " + std::to_string(fps) + " --assets " +
                          MAKEOVER_ASSETS_DIR + " --script " + s.file.string();
        if (s.freshData) cmd += " --data " + (data / "settings.db").string();
        Result r = testsupport::runCommand(cmd);
        EXPECT_EQ(r.status, s.exitStatus) << s.file.filename() << " at " << fps << " fps:\n" << r.output;
        // The scenarios walk every scene: the asset pack must hold every file they use.
        for (const char* problem : {"missing picture", "broken picture", "missing sound", "missing font",
                                    "unreadable font", "missing particle", "broken particle", "cannot load"})
            EXPECT_EQ(r.output.find(problem), std::string::npos) << s.file.filename() << ":\n" << r.output;
        fs::remove_all(data);
    }
}

INSTANTIATE_TEST_SUITE_P(All, ScenarioScripts, testing::ValuesIn(allScenarios()),
                         [](const testing::TestParamInfo<Scenario>& param) {
                             std::string name = param.param.file.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
