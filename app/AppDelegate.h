#pragma once

#include "engine/Geometry.h"

#include <memory>

// The application object the platform starts. The engine calls these three in
// this order of life: launch finished once the window exists, then background and
// foreground as the app leaves and comes back.
class AppDelegate {
  public:
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};

namespace app {
// The game's design area in points, stretched to fill the screen: the engine and every
// backend take it from here (through the app's hooks).
inline constexpr eng::Size kDesignSize{640, 1096};

// The platform's start hook: makes the one application object, replacing an
// earlier one if there is one.
AppDelegate& startApplication();
AppDelegate* application();
void releaseApplication();
} // namespace app
