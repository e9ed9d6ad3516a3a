// A seeded monkey over the whole game: random taps, drags, back keys, waits and trips
// to the background, driven through `makeover --headless` with a dump after every
// event. It knows nothing of the scenes: what it checks comes from the dumps.
//
// Each script is a run of events played in sessions; a session is one launch of the
// game on the script's own settings file, and ends after kSessionEvents events or
// when the game is ended (the exit dialog's yes), like a player starting it again.
// Half the scripts begin on a fresh install, half on a saved game with few coins and
// the bonus calendar done, so that purchases fall short.
//
// Invariants: no run crashes (every launch exits 0), the scene stack is never deeper
// than 2, "coin" is never below 0, and across the scripts every built scene is reached.

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kScripts = 20;
constexpr int kEvents = 2000;       // per script
constexpr int kSessionEvents = 150; // per launch at most
constexpr int kMaxDepth = 2;

// Every scene of the game that is built: add one here when it is.
const std::set<std::string> kBuiltScenes = {
    "Scene_Splash",  "Scene_Loading", "Scene_Home",   "Scene_DailyBonus", "Scene_Selection",
    "Reward_Video",  "Scene_DressUp", "Scene_MakeUp", "Scene_Photo",      "Scene_Spa",
    "miniSelection", "miniPlay3",     "miniPlay7",
};

constexpr double kWidth = 640, kHeight = 1096;

// One event: the script lines that play it.
using Event = std::vector<std::string>;

std::vector<Event> monkeyEvents(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> unit(0, 1);
    auto x = [&] { return std::to_string(static_cast<int>(unit(random) * kWidth)); };
    auto y = [&] { return std::to_string(static_cast<int>(unit(random) * kHeight)); };
    auto seconds = [&](double lo, double hi) {
        std::ostringstream s;
        s.precision(2);
        s << std::fixed << lo + unit(random) * (hi - lo);
        return s.str();
    };
    std::vector<Event> events;
    for (int i = 0; i < count; ++i) {
        const double pick = unit(random);
        if (pick < 0.55)
            events.push_back({"tap " + x() + " " + y()});
        else if (pick < 0.65)
            events.push_back({"drag " + x() + " " + y() + " " + x() + " " + y() + " " + seconds(0.1, 1)});
        else if (pick < 0.955)
            events.push_back({"wait " + seconds(0.1, 3)});
        else if (pick < 0.97)
            events.push_back({"key back"}); // rare: it leaves most scenes at once
        else
            events.push_back({"background", "wait " + seconds(0.1, 2), "foreground"});
    }
    return events;
}

// What the dumps of one launch showed.
struct Session {
    int status = -1;
    std::string errors; // standard error, for failure messages
    int dumps = 0;
    int endedAt = -1;                // the first dump that says the game has ended
    std::vector<std::string> broken; // invariants that did not hold, with the dump's number
    std::map<std::string, int> seen; // scene class: dumps it was in the stack
};

// Reads the lines of the dumps that the invariants need; the tree is passed over.
Session readDumps(const std::string& output) {
    Session s;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("{\"time\":", 0) == 0) {
            ++s.dumps;
            if (s.endedAt < 0 && line.find("\"ended\":true") != std::string::npos) s.endedAt = s.dumps;
        } else if (line.rfind("\"scenes\":", 0) == 0) {
            const std::string key = "\"class\":\"";
            int depth = 0;
            for (auto at = line.find(key); at != std::string::npos; at = line.find(key, at), ++depth) {
                at += key.size();
                ++s.seen[line.substr(at, line.find('"', at) - at)];
            }
            if (depth > kMaxDepth)
                s.broken.push_back("dump " + std::to_string(s.dumps) + ": a stack of " +
                                   std::to_string(depth) + ": " + line);
        } else if (line.rfind("\"keys\":", 0) == 0) {
            const std::string key = "\"coin\":";
            auto at = line.find(key);
            if (at != std::string::npos && std::strtoll(line.c_str() + at + key.size(), nullptr, 10) < 0)
                s.broken.push_back("dump " + std::to_string(s.dumps) + ": " + line);
        }
    }
    return s;
}

class Monkey : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "makeover-monkey-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // One launch of the game: the setup lines, then events [from, from + count), a dump after each.
    // `name` keeps the files of scripts played at once apart.
    Session launch(const std::string& name, const std::vector<std::string>& setup,
                   const std::vector<Event>& events, std::size_t from, std::size_t count,
                   const fs::path& data, std::uint32_t seed) const {
        const fs::path script = dir_ / (name + "-session.txt"), errors = dir_ / (name + "-errors.txt");
        {
            std::ofstream out(script);
            for (const auto& line : setup) out << line << "\n";
            for (std::size_t i = from; i < from + count; ++i) {
                for (const auto& line : events[i]) out << line << "\n";
                out << "dump -\n";
            }
        }
        // Standard error apart, so that no message lands inside a dump.
        const std::string cmd = "( " + std::string(MAKEOVER_BINARY) + " --headless --seed " +
                                std::to_string(seed) + " --assets " + MAKEOVER_ASSETS_DIR + " --data " +
                                data.string() + " --script " + script.string() + " 2>" + errors.string() +
                                " )";
        testsupport::CommandResult r = testsupport::runCommand(cmd);
        Session s = readDumps(r.output);
        s.status = r.status;
        std::ifstream in(errors);
        s.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return s;
    }

    fs::path dir_;
};

// What one script's launches came to.
struct ScriptRun {
    int launches = 0, dumps = 0;
    std::vector<std::string> failures;
    std::map<std::string, int> seen;
};

// The processors this test may use: the scripts are played that many at once.
unsigned processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

TEST_F(Monkey, TwentyScriptsOverTheWholeGame) {
    auto play = [this](int n) {
        ScriptRun run;
        std::mt19937 random(2000 + n);
        std::vector<std::string> setup;
        if (n % 2 == 1) setup = {"set coin " + std::to_string(random() % 41), "set COINS 0", "set ARRVAL 7"};
        const std::vector<Event> events = monkeyEvents(random, kEvents);
        const std::string name = "script-" + std::to_string(n);
        const fs::path data = dir_ / (name + ".db");

        for (std::size_t at = 0; at < events.size();) {
            const std::size_t count = std::min<std::size_t>(kSessionEvents, events.size() - at);
            Session s = launch(name, at == 0 ? setup : std::vector<std::string>{}, events, at, count, data,
                               static_cast<std::uint32_t>(n * 100 + run.launches));
            ++run.launches;
            run.dumps += s.dumps;
            for (const auto& [scene, times] : s.seen) run.seen[scene] += times;
            const bool ok = s.status == 0 && s.dumps == static_cast<int>(count) && s.broken.empty();
            if (!ok) {
                std::ostringstream failure;
                failure << "launch at event " << at << ": exit " << s.status << ", " << s.dumps << " of "
                        << count << " dumps\n"
                        << (s.broken.empty() ? "" : s.broken.front() + "\n") << s.errors.substr(0, 4000);
                run.failures.push_back(failure.str());
            }
            // After the game has ended, the player starts it again.
            at += s.endedAt > 0 ? static_cast<std::size_t>(s.endedAt) : count;
        }
        return run;
    };
    // The scripts are apart (each its own settings file and seeds): several play at once.
    std::vector<ScriptRun> runs(kScripts);
    std::atomic<int> next{0};
    std::vector<std::thread> players;
    for (unsigned t = 0; t < std::min(processors(), 4u); ++t)
        players.emplace_back([&] {
            for (int n; (n = next++) < kScripts;) runs[n] = play(n);
        });
    for (std::thread& player : players) player.join();

    std::map<std::string, int> seen;
    int launches = 0, dumps = 0, failures = 0;
    for (int n = 0; n < kScripts; ++n) {
        SCOPED_TRACE("script " + std::to_string(n));
        launches += runs[n].launches;
        dumps += runs[n].dumps;
        for (const auto& [scene, times] : runs[n].seen) seen[scene] += times;
        for (const std::string& failure : runs[n].failures) {
            ++failures;
            ADD_FAILURE() << failure;
        }
    }

    std::ostringstream reached;
    for (const auto& [scene, times] : seen) reached << " " << scene << " " << times;
    std::cout << "[ figures  ] monkey: " << kScripts << " scripts x " << kEvents << " events, " << launches
              << " launches, " << dumps << " dumps, failures: " << failures << "\n"
              << "[ figures  ] scenes reached (dumps):" << reached.str() << "\n";
    for (const auto& scene : kBuiltScenes) EXPECT_TRUE(seen.count(scene)) << scene << " was never reached";
    for (const auto& [scene, times] : seen)
        if (!kBuiltScenes.count(scene))
            std::cout << "[ figures  ] reached, not in the list of built scenes: " << scene << "\n";
}

} // namespace
