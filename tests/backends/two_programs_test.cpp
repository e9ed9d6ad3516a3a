// makeover and makeover-window: a headless run loads no window or sound library (the
// tests start it hundreds of times), and a mode that needs the window, with no
// makeover-window beside makeover, is told in one line.

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string game() {
    return std::string(MAKEOVER_BINARY) + " --assets " + MAKEOVER_ASSETS_DIR + " --seed 7 ";
}

TEST(TwoPrograms, AHeadlessRunLoadsNoSdlLibrary) {
    const fs::path script = fs::temp_directory_path() / ("makeover-two-" + std::to_string(getpid()) + ".txt");
    std::ofstream(script) << "wait 0.1\nexpect scene Scene_Splash\n";
    // The dynamic loader names each library as it loads it.
    testsupport::CommandResult r =
        testsupport::runCommand("LD_DEBUG=libs " + game() + "--headless --script " + script.string());
    fs::remove(script);
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_NE(r.output.find("calling init: "), std::string::npos) << "the loader said nothing\n" << r.output;
    for (const char* library : {"libSDL2", "libasound", "libpulse", "libmodplug", "libfluidsynth", "libGL"})
        EXPECT_EQ(r.output.find(library), std::string::npos) << library << " was loaded";
}

TEST(TwoPrograms, WithoutTheWindowProgramTheWindowModesSaySoInOneLine) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-alone-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(MAKEOVER_BINARY, dir / "makeover", fs::copy_options::overwrite_existing);
    const std::string alone = (dir / "makeover").string() + " --assets " + MAKEOVER_ASSETS_DIR + " ";
    for (const char* args : {"--data /nowhere/x.db", "--script road.txt", "--bench Scene_Home"}) {
        testsupport::CommandResult r = testsupport::runCommand(alone + args);
        EXPECT_EQ(r.status, 1) << args << "\n" << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("makeover-window"), std::string::npos) << args << "\n" << r.output;
    }
    // What needs no window still runs.
    testsupport::CommandResult help = testsupport::runCommand(alone + "--help");
    EXPECT_EQ(help.status, 0) << help.output;
    testsupport::CommandResult bad = testsupport::runCommand(alone + "--frames 3");
    EXPECT_EQ(bad.status, 2) << bad.output;
    fs::remove_all(dir);
}

} // namespace
