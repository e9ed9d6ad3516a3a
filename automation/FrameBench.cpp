#include "automation/FrameBench.h"

#include "automation/ScenarioRunner.h"
#include "automation/Script.h"
#include "engine/Director.h"
#include "engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace automation {
namespace {

const std::vector<BenchScene>& scenes() {
    // Every bonus collected, so play opens the selection; a girl's activity opens 8 s
    // after she is picked.
    const std::string selection = "set ARRVAL 7\nwait 5.5\ntap 490 548\nwait 4.7\n";
    static const std::vector<BenchScene> all = {
        {"Scene_Home", "set ARRVAL 7\nwait 5.5\nexpect scene Scene_Home\n", ""},
        {"Scene_DailyBonus", "wait 5.5\ntap 490 548\nwait 1.2\nexpect scene Scene_DailyBonus\n", ""},
        {"Scene_Selection", selection + "wait 2.5\nexpect scene Scene_Selection\n", ""},
        {"Scene_Loading", selection + "tap 195 448\nwait 1.5\nexpect scene Scene_Loading\n", ""},
        // The dress category open; its first two dresses take turns flying onto her (1 s each).
        {"Scene_DressUp", selection + "tap 195 448\nwait 8.9\nexpect scene Scene_DressUp\ntap 80 898\n",
         "tap 560 898\nwait 1\ntap 560 748\nwait 1\n"},
        // The blush category open; its first two looks take turns flying onto her face.
        {"Scene_MakeUp", selection + "tap 490 648\nwait 8.9\nexpect scene Scene_MakeUp\ntap 80 148\n",
         "tap 540 868\nwait 1\ntap 540 768\nwait 1\n"},
        {"Scene_Spa", selection + "tap 490 198\nwait 8.9\nexpect scene Scene_Spa\n", ""},
        // The curtain category open; its first two curtains take turns on the photo.
        {"Scene_Photo", selection + "tap 200 898\nwait 8.9\nexpect scene Scene_Photo\ntap 100 108\n",
         "tap 80 218\nwait 0.5\ntap 180 218\nwait 0.5\n"},
    };
    return all;
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Resident megabytes of the process: all of it, and its own (not the shared libraries').
struct Resident {
    double all = 0;
    double own = 0;
};
Resident resident() {
    std::ifstream status("/proc/self/status");
    Resident r;
    for (std::string line; std::getline(status, line);) {
        std::istringstream words(line);
        std::string key;
        double kilobytes = 0;
        words >> key >> kilobytes;
        if (key == "VmRSS:") r.all = kilobytes * 1024 / 1e6;
        if (key == "RssAnon:") r.own = kilobytes * 1024 / 1e6;
    }
    return r;
}

bool parse(const std::string& text, Script& out, std::ostream& err) {
    std::istringstream in(text);
    std::string error;
    if (parseScript(in, out, error)) return true;
    err << "makeover: the benchmark's script: " << error << "\n";
    return false;
}

} // namespace

std::optional<BenchScene> findBenchScene(const std::string& name, std::string& error) {
    for (const BenchScene& s : scenes())
        if (name == s.name) return s;
    if (name.size() > 4 && name.ends_with(".txt")) {
        std::ifstream in(name);
        std::stringstream text;
        if (in && text << in.rdbuf()) return BenchScene{name, text.str(), ""};
        error = "--bench cannot read the script " + name;
        return std::nullopt;
    }
    error = "--bench takes one of " + benchSceneNames() + " or a script FILE.txt, not '" + name + "'";
    return std::nullopt;
}

std::string benchSceneNames() {
    std::string names;
    for (const BenchScene& s : scenes()) names += (names.empty() ? "" : " ") + s.name;
    return names;
}

int runFrameBench(eng::Engine& engine, const AppHooks& hooks, const BenchScene& scene, int frames,
                  const BenchWindow& window, std::ostream& out, std::ostream& err) {
    Script road, during;
    // Nothing to do between the counted frames but wait: a second of frames at a time.
    if (!parse(scene.road, road, err) ||
        !parse(scene.during.empty() ? "wait 1\n" : scene.during, during, err))
        return 2;
    RunOptions options;
    ScenarioRunner runner(engine, options, hooks, out, err);
    bool counting = false;
    int counted = 0;
    double wallStart = 0, wall = 0, cpuStart = 0, cpu = 0, last = 0, longest = 0;
    // The road's frames count too: a scene change that waits for pictures shows there.
    double roadLast = 0, roadLongest = 0, roadLongestAt = 0;
    auto wallNow = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    FrameHooks fh;
    fh.screenshot = window.screenshot;
    fh.afterFrame = [&] {
        if (counting && counted >= frames) return; // the rest of the round is not drawn
        window.drawFrame();
        if (!counting) {
            double now = wallNow();
            if (roadLast > 0 && now - roadLast > roadLongest) {
                roadLongest = now - roadLast;
                roadLongestAt = engine.director().time();
            }
            roadLast = now;
            return;
        }
        double now = wallNow();
        longest = std::max(longest, now - last);
        last = now;
        if (++counted == frames) {
            wall = wallNow() - wallStart;
            cpu = processCpuSeconds() - cpuStart;
        }
    };
    runner.setFrameHooks(fh);
    if (runner.run(road) != 0) {
        err << "makeover: the benchmark did not reach " << scene.name << "\n";
        return 1;
    }
    counting = true;
    wallStart = last = wallNow();
    cpuStart = processCpuSeconds();
    while (counted < frames)
        if (runner.run(during) != 0) return 1;
    Resident memory = resident();
    char line[400];
    std::snprintf(line, sizeof line,
                  "%s on %s: %d frames in %.2f s: %.1f frames/s, %.2f ms of CPU a frame (all threads), "
                  "the longest %.1f ms (on the way there %.1f ms, at %.2f s); textures %.1f MiB, "
                  "resident %.0f MB (%.0f MB its own)\n",
                  scene.name.c_str(), window.driver.c_str(), frames, wall, frames / wall, cpu * 1000 / frames,
                  longest * 1000, roadLongest * 1000, roadLongestAt,
                  static_cast<double>(window.textureBytes()) / (1024.0 * 1024.0), memory.all, memory.own);
    out << line << std::flush;
    return 0;
}

} // namespace automation
