#pragma once

#include "automation/Script.h"
#include "backends/AppHooks.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace eng {
class Engine;
class GameLoop;
} // namespace eng

namespace automation {

using AppHooks = ::AppHooks;

struct RunOptions {
    std::string assetsDir;
    int fps = 60;
    bool verbose = false;
    bool captions = false; // screenshots name each sprite's picture
};

// What the backend does around the runner's frames: the headless backend draws
// screenshots in software, the window shows each frame and reads its own pixels.
// With no screenshot hook a screenshot line fails.
struct FrameHooks {
    std::function<void()> afterFrame;
    std::function<bool(const std::string& path, std::string& error)> screenshot;
};

// Drives a launched game from a script, one frame of 1/fps at a time, from the
// first frame of the splash scene. Exit status: 0 when every line ran and every
// check held, 1 at the first failed check.
class ScenarioRunner {
  public:
    ScenarioRunner(eng::Engine& engine, const RunOptions& options, AppHooks hooks, std::ostream& out,
                   std::ostream& err);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    void setFrameHooks(FrameHooks hooks) { frameHooks_ = std::move(hooks); }
    int run(const Script& script);
    void frame();

  private:
    bool execute(const Command& c);
    bool expect(const Command& c);
    void frames(double seconds);
    bool fail(const Command& c, const std::string& what);

    eng::Engine& engine_;
    RunOptions options_;
    AppHooks hooks_;
    FrameHooks frameHooks_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<eng::GameLoop> loop_;
};

} // namespace automation
