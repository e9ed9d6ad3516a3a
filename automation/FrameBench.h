#pragma once

#include "backends/AppHooks.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace eng {
class Engine;
}

namespace automation {

// A scene the frame benchmark measures: the scenario lines that reach it from a fresh
// store, and the input repeated while the frames are counted (an item in flight).
struct BenchScene {
    std::string name;   // the scene's layer class, as dumps show it
    std::string road;   // from the splash to the scene, ending in a check that it is there
    std::string during; // played again and again while the frames are counted
};

// The scene of that name; or, for a name ending in ".txt", that scenario script as
// the road (ending where the frames are counted, nothing played meanwhile). Nothing,
// with the reason, for another name or a script that cannot be read.
std::optional<BenchScene> findBenchScene(const std::string& name, std::string& error);
// Every scene's name, for the usage message.
std::string benchSceneNames();

// What the frame benchmark needs of the window.
struct BenchWindow {
    std::function<void()> drawFrame;           // draw the frame and present it
    std::function<std::size_t()> textureBytes; // the renderer's texture memory now
    std::string driver;                        // the name of its renderer ("opengl")
    // A road's screenshot lines, as the window takes them in a scenario.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
};

// Plays the road to `scene` as a scenario does, drawing every frame, then counts
// `frames` more frames (each one game step, drawn and presented, nothing waited for)
// and prints frames per second, CPU milliseconds per frame of the whole process (every
// thread, the GL driver's too), the longest frame, the texture memory and the resident
// memory. Returns the exit status: 1 when the road does not reach the scene.
int runFrameBench(eng::Engine& engine, const AppHooks& hooks, const BenchScene& scene, int frames,
                  const BenchWindow& window, std::ostream& out, std::ostream& err);

} // namespace automation
