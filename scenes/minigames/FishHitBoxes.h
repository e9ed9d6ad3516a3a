#pragma once

#include "engine/Geometry.h"

#include <cstdint>
#include <string>

namespace eng {
class Sprite;
}

// The fish game's hit boxes: each picture's box moved and shrunk to where the fish or
// the food is drawn, and the player's box that grows with every food swallowed.
namespace fishbox {

// Moves (dx, dy) and growth (dw, dh) of a box, in the order the player's fish keeps them.
struct Adjust {
    std::int32_t dx = 0;
    std::int32_t dw = 0;
    std::int32_t dy = 0;
    std::int32_t dh = 0;
};

inline constexpr int kOtherFish = 4;
inline constexpr int kFoods = 3;

// The pictures of the other fish and of the foods (by index, from 0).
std::string otherFishPicture(int fish);
std::string foodPicture(int food);

// The fixed boxes of the four other fish (by index) and of every food.
Adjust otherFish(int fish);
Adjust food();
// A swallow grows the player's box 2 points to the left and 2 points downwards.
void grow(Adjust& a);

// The box of an unscaled, centred sprite with the adjustment.
eng::Rect of(eng::Sprite* sprite, const Adjust& a);

// A box's speed in points a second.
struct Velocity {
    double x = 0;
    double y = 0;
};
// Seconds from now until two boxes moving on at even speeds first overlap (boxes that
// touch at an edge overlap): 0 when they overlap now, infinity when they never will. A
// box that only grazes the other's corner meets it too, however short the touch.
double firstMeeting(const eng::Rect& a, Velocity va, const eng::Rect& b, Velocity vb);

} // namespace fishbox
