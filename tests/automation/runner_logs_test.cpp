#include "automation/ScenarioRunner.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Platform.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MAKEOVER_CLANG_ASAN 1
#endif
#endif

namespace {

// The runner's checks and dumps count every sound and command of the run, however long.
TEST(RunnerLogs, RunnerKeepsEverySoundAndCommand) {
    eng::Engine engine(eng::EngineConfig{});
    std::ostringstream out, err;
    automation::ScenarioRunner runner(engine, automation::RunOptions{}, automation::AppHooks{}, out, err);
    const std::size_t asks = 5 * eng::EventLog<int>::kLatest;
    for (std::size_t i = 0; i < asks; ++i) {
        engine.audio().play("m_click.mp3");
        engine.platform().noteCommand("showSlot1");
    }
    EXPECT_EQ(engine.audio().log().size(), asks);
    EXPECT_EQ(engine.audio().log().front().id, 0);
    EXPECT_EQ(engine.platform().commands().size(), asks);
}

// The pack as links, with one file of each reader (a picture, a font, a particle file,
// a sound, the store settings) replaced by a named pipe, a link to one, a folder or a
// link to /dev/zero, played from the splash into the bonus calendar: each is named
// once, with what it is, and the run ends. A reader that opens before it checks would
// wait on a pipe for ever (the time limit ends the run) or read /dev/zero until the
// memory runs out (the address space limit ends it).
TEST(RunnerLogs, SpecialFilesInThePackAreNamedOnceAndNeverBlock) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("runner-special-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path pack = dir / "assets";
    for (const auto& e : fs::recursive_directory_iterator(MAKEOVER_ASSETS_DIR)) {
        const fs::path to = pack / fs::relative(e.path(), MAKEOVER_ASSETS_DIR);
        if (e.is_directory())
            fs::create_directories(to);
        else
            fs::create_directories(to.parent_path()), fs::create_symlink(e.path(), to);
    }
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
#if defined(__SANITIZE_ADDRESS__) || defined(MAKEOVER_CLANG_ASAN)
    // The sanitizer needs more address space than the limit gives: /dev/null stands in
    // for /dev/zero there, a device all the same, harmless to a reader that reads it.
    const std::string limit, endless = "/dev/null";
#else
    const std::string limit = "ulimit -v 1048576; ", endless = "/dev/zero";
#endif
    auto pipe = [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); };
    const std::string namedPipe = "is not a plain file (a named pipe)";
    struct Special {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string line; // what the game says, after "makeover: "
    };
    const Special specials[] = {
        {"sh_bg.jpg", [&](const fs::path& p) { fs::create_symlink(dir / "pipe", p); },
         "unreadable picture sh_bg.jpg: " + namedPipe},
        {"sh_chr.png", [&](const fs::path& p) { fs::create_symlink(endless, p); },
         "unreadable picture sh_chr.png: is not a plain file (a character device)"},
        {"p_coin.plist", pipe, "unreadable particle file p_coin.plist: " + namedPipe},
        {"f_DalelandsUncialCondensed.otf", [](const fs::path& p) { fs::create_directories(p); },
         "unreadable font f_DalelandsUncialCondensed.otf: is a folder; drawing its text with DejaVu Sans"},
        {"m_bg.mp3", pipe, "unreadable sound m_bg.mp3: " + namedPipe},
        {"store.cfg", [&](const fs::path& p) { fs::create_symlink(endless, p); },
         "store settings " + (pack / "store.cfg").string() +
             ": is not a plain file (a character device); using the built-in store links"},
    };
    for (const Special& s : specials) {
        fs::remove(pack / s.name);
        s.make(pack / s.name);
    }
    // A fresh store: play opens the bonus calendar, with its particles and its font.
    std::ofstream(dir / "road.txt") << "wait 5.6\ntap 490 548\nwait 1.5\nexpect scene Scene_DailyBonus\n";
    const testsupport::CommandResult r = testsupport::runCommand(
        limit + "timeout 20 " + std::string(MAKEOVER_BINARY) + " --headless --seed 3 --assets '" +
        pack.string() + "' --script '" + (dir / "road.txt").string() + "'");
    fs::remove_all(dir);
    EXPECT_EQ(r.status, 0) << r.output;
    std::map<std::string, int> said;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("makeover: ", 0) == 0) ++said[line.substr(10)];
    for (const Special& s : specials) EXPECT_EQ(said[s.line], 1) << s.line << "\nsaid:\n" << r.output;
    EXPECT_EQ(r.output.find("no such file"), std::string::npos) << r.output;
}

} // namespace
