#pragma once

#include "automation/ScenarioRunner.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {
class Engine;
class KeyValueStore;
class NativeBridge;
class PictureSaver;
class SoftwareCanvas;
} // namespace eng

namespace headless {

// A store, a native side that answers like a phone's ad manager, and an engine:
// everything a headless run needs; screenshots drawn by the software canvas.
class HeadlessGame {
  public:
    // dataPath empty: the store lives in memory, a fresh install every run. designSize:
    // the game's design area (its hooks'). picturesDir empty: pictures of the look are
    // not kept.
    HeadlessGame(const std::string& assetsDir, const std::string& dataPath, std::uint32_t seed,
                 eng::Size designSize, const std::string& picturesDir = "");
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    eng::Engine& engine() { return *engine_; }
    // For the scenario runner: nothing after a frame, screenshots in software.
    automation::FrameHooks frameHooks();

  private:
    bool screenshot(const std::string& path, std::string& error);

    std::unique_ptr<eng::KeyValueStore> store_;
    std::unique_ptr<eng::NativeBridge> bridge_;
    std::unique_ptr<eng::PictureSaver> pictures_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::SoftwareCanvas> canvas_; // made at the first screenshot
};

} // namespace headless
