#include "scenes/minigames/FishHitBoxes.h"

#include "helpers/Animations.h"

#include <algorithm>
#include <limits>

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

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// When, along one axis, the span [b, b + bw] moving at u relative to [a, a + aw] lies
// on it: the times t with -bw <= (b - a) + u t <= aw, as [from, to].
struct Span {
    double from;
    double to;
};
Span meetingSpan(double a, double aw, double b, double bw, double u) {
    double gap = b - a;
    if (u == 0) return gap >= -bw && gap <= aw ? Span{-kNever, kNever} : Span{kNever, -kNever};
    double enter = (-bw - gap) / u;
    double leave = (aw - gap) / u;
    return u > 0 ? Span{enter, leave} : Span{leave, enter};
}

} // namespace

double firstMeeting(const eng::Rect& a, Velocity va, const eng::Rect& b, Velocity vb) {
    Span x = meetingSpan(a.x, a.width, b.x, b.width, vb.x - va.x);
    Span y = meetingSpan(a.y, a.height, b.y, b.height, vb.y - va.y);
    double from = std::max({0.0, x.from, y.from});
    double to = std::min(x.to, y.to);
    return from <= to ? from : kNever;
}

} // namespace fishbox
