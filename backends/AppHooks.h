#pragma once

#include "engine/Geometry.h"

#include <functional>
#include <string>

// How a backend reaches the game's application object, without knowing the game.
struct AppHooks {
    std::function<void()> launch;      // make the application object and run its launch step
    std::function<void()> background;  // the app goes to the background
    std::function<void()> foreground;  // and comes back
    std::function<void()> release;     // the process is ending
    std::function<void()> toggleSound; // all sound off, or all on again (the desktop's M key)
    eng::Size designSize;              // the game's design area, in points
};

// The game's hooks: launching reads the store links from the assets folder first.
AppHooks gameHooks(const std::string& assetsDir);
