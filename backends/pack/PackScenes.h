#pragma once

#include "engine/Geometry.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// What the game's own code asks of the pictures it shows, gathered from the scenes
// themselves: which scenes show each picture (their positions and hit boxes are in
// points of its size), and the points and boxes they test on it.
namespace pack {

// A point the game tests on a picture: it should be drawn there, not see-through.
struct TestedPoint {
    std::string picture;
    eng::Vec2 fromCentre; // design points from the picture's centre, y up
    std::string what;     // "the working end", "the button's centre"
    std::string breaks;   // what goes wrong for the player when nothing is drawn there
    bool button = false;  // a button's centre
};

// A box the game tests on a picture (the fish game's hit boxes): it should be drawn
// out to its edges, or touches count where nothing is seen.
struct TestedBox {
    std::string picture;
    // The box as the game makes it: the picture's box moved by (dx, dy) and grown by
    // (dw, dh), in design points, y up.
    int dx = 0, dy = 0, dw = 0, dh = 0;
    std::string what;
    std::string breaks;
};

struct GameUse {
    std::map<std::string, std::set<std::string>> scenesOf; // picture -> scene classes
    std::vector<TestedPoint> points;
    std::vector<TestedBox> boxes;
};

// Builds every scene of the game once, headless, on the pack in `packDir` (what the
// build reports about broken files is kept quiet: the checker says it better), and
// reads the tables of the scenes.
GameUse readGameUse(const std::string& packDir);

} // namespace pack
