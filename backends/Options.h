#pragma once

#include <cstdint>
#include <string>

// The command line of the makeover executable.
struct Options {
    bool headless = false;
    bool help = false;
    bool verbose = false;
    bool captions = false;      // --captions: each sprite's picture name drawn over it
    bool wholePictures = false; // --whole-pictures: the window draws pictures as before, for comparisons
    bool watch = false;         // --watch: the window reads again the pack files written while it runs
    std::string script;         // --script FILE, "-" for standard input
    std::string dataPath;       // --data PATH
    std::string assetsDir;      // --assets DIR
    std::string record;         // --record FILE
    std::string picturesDir;    // --pictures DIR: where pictures of the look go (else the player's folder)
    std::string bench;          // --bench SCENE: the frame benchmark in the window
    std::string checkPack;      // --check-pack DIR: the pack checked, nothing played
    std::string manifest;       // --manifest FILE: what --check-pack checks against
    int benchFrames = 600;      // --frames N
    std::uint32_t seed = 0;
    bool seedGiven = false;
    int fps = 60;
};

// Fills `out`; false with a one-line reason for a malformed command line.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usage();
// The asset folder when --assets is not given: $MAKEOVER_ASSETS, else "assets"
// beside the executable, else the folder the build wrote.
std::string defaultAssetsDir(const char* argv0);
