// The makeover executable: picks the backend and starts the game on it.

#include "automation/ScenarioRunner.h"
#include "automation/Script.h"
#include "backends/AppHooks.h"
#include "backends/Options.h"
#include "backends/headless/HeadlessGame.h"
#include "backends/pack/PackChecker.h"
#include "backends/sdl/DesktopGame.h"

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

} // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!parseOptions(argc, argv, opt, error)) {
        std::cerr << "makeover: " << error << "\n" << usage();
        return 2;
    }
    if (opt.help) {
        std::cout << usage();
        return 0;
    }
    if (!opt.checkPack.empty()) return pack::checkPack({opt.checkPack, opt.manifest}, std::cout, std::cerr);
    if (!opt.headless) {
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
