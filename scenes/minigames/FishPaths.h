#pragma once

#include "engine/Action.h"
#include "engine/Geometry.h"
#include "scenes/minigames/FishHitBoxes.h"

#include <functional>

// What the fish game needs to see where its boxes go between two looks: each fish's
// speed while it swims, and a lookout that acts at the moment the boxes first meet
// rather than at the next look, so a bite or a catch has one moment whatever the
// frame rate.
namespace fishpath {

// The speed of one fish: set while a swim runs, still otherwise.
struct Course {
    fishbox::Velocity velocity;
    // Heading from `from` to `to` over `seconds`.
    void head(eng::Vec2 from, eng::Vec2 to, double seconds);
    void stop() { velocity = {}; }
};

// A move to `to` at an even speed that keeps `course` up to date (it must outlive the
// move's node, as the game's members do).
eng::ActionPtr swimTo(double seconds, eng::Vec2 to, Course& course);

// Runs for ever. Before every stretch of the clock it asks `ahead` how many seconds
// until the next meeting (infinity for none), so the clock stops there; then `passed`
// is told of the stretch as the clock goes through it: its length, and whether it
// reaches the moment asked for.
eng::ActionPtr lookout(std::function<double()> ahead, std::function<void(double, bool)> passed);

} // namespace fishpath
