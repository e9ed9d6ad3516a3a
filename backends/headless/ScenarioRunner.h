#pragma once

#include "backends/AppHooks.h"
#include "backends/headless/Script.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace eng {
class Engine;
class GameLoop;
class KeyValueStore;
class SoftwareCanvas;
class NativeBridge;
class PictureSaver;
} // namespace eng

namespace headless {

using AppHooks = ::AppHooks;

struct RunOptions {
    std::string assetsDir;
    int fps = 60;
    bool verbose = false;
    bool captions = false; // screenshots name each sprite's picture
};

// What the backend does around the runner's frames. Headless: nothing after a
// frame, and screenshots drawn in software.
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
    std::unique_ptr<eng::SoftwareCanvas> canvas_; // made at the first screenshot
};

// A store, a native side that answers like a phone's ad manager, and an engine:
// everything a headless run needs.
class HeadlessGame {
  public:
    // dataPath empty: the store lives in memory, a fresh install every run. picturesDir
    // empty: pictures of the look are not kept.
    HeadlessGame(const std::string& assetsDir, const std::string& dataPath, std::uint32_t seed,
                 const std::string& picturesDir = "");
    ~HeadlessGame();
    eng::Engine& engine() { return *engine_; }

  private:
    std::unique_ptr<eng::KeyValueStore> store_;
    std::unique_ptr<eng::NativeBridge> bridge_;
    std::unique_ptr<eng::PictureSaver> pictures_;
    std::unique_ptr<eng::Engine> engine_;
};

} // namespace headless
