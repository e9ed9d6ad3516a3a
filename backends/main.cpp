// The makeover executable: picks the mode and starts the game in it. Built twice:
// makeover (no SDL: the scenario runner, starting in a few milliseconds) and
// makeover-window (MAKEOVER_WINDOW: the same and the SDL window and mixer). makeover hands
// the modes that need a window or sound (Options.h, needsWindow) to makeover-window,
// found beside it, with the command line unchanged.

#include "automation/ScenarioRunner.h"
#include "automation/Script.h"
#include "backends/AppHooks.h"
#include "backends/Options.h"
#include "backends/headless/HeadlessGame.h"
#ifdef MAKEOVER_WINDOW
#include "backends/pack/PackChecker.h"
#include "backends/sdl/DesktopGame.h"
#else
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

int runScript(const Options& opt, std::istream& in, const std::string& name) {
    automation::Script script;
    std::string error;
    // Standard input reports a failed read only through its C stream.
    if (!automation::parseScript(in, script, error) || (&in == &std::cin && std::ferror(stdin))) {
        std::cerr << "makeover: " << name << ": " << (error.empty() ? "could not be read" : error) << "\n";
        return 2;
    }
    automation::RunOptions run;
    run.assetsDir = opt.assetsDir;
    run.fps = opt.fps;
    run.verbose = opt.verbose;
    run.captions = opt.captions;
    AppHooks hooks = gameHooks(opt.assetsDir);
    headless::HeadlessGame game(opt.assetsDir, opt.dataPath, opt.seed, hooks.designSize, opt.picturesDir);
    automation::ScenarioRunner runner(game.engine(), run, hooks, std::cout, std::cerr);
    runner.setFrameHooks(game.frameHooks());
    return runner.run(script);
}

int runHeadless(const Options& opt) {
    if (opt.script == "-") return runScript(opt, std::cin, "standard input");
    std::error_code ec;
    if (std::filesystem::is_directory(opt.script, ec)) {
        std::cerr << "makeover: " << opt.script << " is a folder, not a script\n";
        return 2;
    }
    std::ifstream in(opt.script);
    if (!in) {
        std::cerr << "makeover: cannot read script " << opt.script << "\n";
        return 2;
    }
    return runScript(opt, in, opt.script);
}

#ifdef MAKEOVER_WINDOW
int runWindow(const Options& opt, char**) {
    // The pack's sounds are judged by the mixer, so the checker lives here too.
    if (modeOf(opt) == Mode::CheckPack)
        return pack::checkPack({opt.checkPack, opt.manifest}, std::cout, std::cerr);
    sdl::DesktopConfig dc;
    dc.assetsDir = opt.assetsDir;
    dc.dataPath = opt.dataPath;
    dc.recordPath = opt.record;
    dc.picturesDir = opt.picturesDir;
    dc.scriptPath = opt.script;
    dc.benchScene = opt.bench;
    dc.benchFrames = opt.benchFrames;
    dc.seed = opt.seed;
    dc.verbose = opt.verbose;
    dc.captions = opt.captions;
    dc.wholePictures = opt.wholePictures;
    dc.watch = opt.watch;
    return sdl::runDesktop(dc, gameHooks(opt.assetsDir));
}
#else
// The window program is the one beside this executable (links resolved), whatever
// folder makeover was started from.
int runWindow(const Options& opt, char** argv) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv[0], ec);
    const std::string window = (self.parent_path() / "makeover-window").string();
    execv(window.c_str(), argv);
    std::cerr << "makeover: cannot start " << window << " for the " << modeName(modeOf(opt))
              << " mode (the window and sound live there): " << std::strerror(errno) << "\n";
    return 1;
}
#endif

} // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!parseOptions(argc, argv, opt, error)) {
        std::cerr << "makeover: " << error << "\n" << usage();
        return 2;
    }
    const Mode mode = modeOf(opt);
    if (needsWindow(mode)) return runWindow(opt, argv);
    switch (mode) {
    case Mode::Help:
        std::cout << usage();
        return 0;
    case Mode::Headless:
        return runHeadless(opt);
    default: // a window mode not marked so in kModes
        std::cerr << "makeover: the " << modeName(mode) << " mode needs the window\n";
        return 2;
    }
}
