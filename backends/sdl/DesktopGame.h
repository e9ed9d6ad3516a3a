#pragma once

#include "backends/AppHooks.h"

#include <cstdint>
#include <string>

namespace sdl {

struct DesktopConfig {
    std::string assetsDir;
    std::string dataPath;    // empty: the user's data folder
    std::string recordPath;  // write the session's input as a scenario script
    std::string picturesDir; // pictures of the look; empty: the player's pictures folder
    std::string scriptPath;  // drive the window from a scenario script instead of the player
    std::string benchScene;  // the frame benchmark: reach this scene, measure benchFrames frames
    int benchFrames = 600;
    std::uint32_t seed = 0;
    bool verbose = false;
    bool captions = false;      // start with each sprite's picture name drawn over it (F1 toggles)
    bool wholePictures = false; // pictures whole, blended and decoded when first drawn, as before
    bool watch = false;         // files written into the pack are read again at once (F5 reads them anyway)
};

// The game in a desktop window: portrait, scaled down to fit the screen, resizable
// (the design area is stretched to fill it). The mouse is the finger, escape is the
// back key, F1 shows or hides the picture names over the sprites (for engineers; the
// game never sees the key), F2 shows or hides the inspector (engine/Inspector.h), F5
// reads again the pack's files changed on disk (PackWatcher.h), minimising sends
// the game to the background and closing the window ends it. Frames are fixed steps of 1/60 s, so a recorded
// session replays headless to the same state; the loop draws once a step and sleeps until the next is due.
// With no display (or only SDL's invisible drivers, unless SDL_VIDEODRIVER names
// them) it says so in one line. A GL drawn by the processor is passed over for
// pixman drawing into the window's surface (GlProbe.h, SurfaceRenderer.h) unless
// SDL_RENDER_DRIVER names a renderer. The frame
// benchmark (automation/FrameBench.h) runs with vsync off. Returns the process's exit status.
int runDesktop(const DesktopConfig& config, const AppHooks& hooks);

} // namespace sdl
