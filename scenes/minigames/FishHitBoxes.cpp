#include "scenes/minigames/FishHitBoxes.h"

#include "helpers/Animations.h"

namespace fishbox {

std::string otherFishPicture(int fish) {
    return "miniGames/mg_fish_" + std::to_string(fish + 1) + ".png";
}

std::string foodPicture(int food) {
    return "miniGames/mg_food_" + std::to_string(food + 1) + ".png";
}

Adjust otherFish(int fish) {
    // Fish 1 is drawn a little differently from the other three.
    if (fish == 1) return {.dx = 30, .dw = -50, .dy = 30, .dh = -80};
    return {.dx = 40, .dw = -60, .dy = 40, .dh = -90};
}

Adjust food() {
    return {.dx = 30, .dw = -50, .dy = 30, .dh = -80};
}

void grow(Adjust& a) {
    a.dx -= 2;
    a.dw += 2;
    a.dy -= 2;
    a.dh += 2;
}

eng::Rect of(eng::Sprite* sprite, const Adjust& a) {
    return Animations::rectSize(sprite, a.dx, a.dy, a.dw, a.dh);
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return !(a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y);
}

} // namespace fishbox
