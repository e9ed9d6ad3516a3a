#include "engine/GameLoop.h"

#include "engine/Director.h"

#include <algorithm>

namespace eng {

GameLoop::GameLoop(Director& director, double stepSeconds, double maxCatchUp)
    : director_(director), step_(stepSeconds > 0 ? stepSeconds : 1.0 / 60),
      maxCatchUp_(std::max(maxCatchUp, step_)) {}

void GameLoop::touch(TouchPhase phase, Vec2 point, int finger) {
    if (phase == TouchPhase::Moved && !pending_.empty()) {
        PendingInput& last = pending_.back();
        if (!last.key && last.phase == TouchPhase::Moved && last.finger == finger) {
            last.point = point;
            return;
        }
    }
    pending_.push_back({false, phase, point, finger, 0});
}

void GameLoop::keyReleased(int keyCode) {
    pending_.push_back({true, TouchPhase::Began, {}, 0, keyCode});
}

void GameLoop::deliverOne() {
    if (pending_.empty()) return;
    PendingInput in = pending_.front();
    pending_.pop_front();
    if (observer_) observer_(director_.frames(), in);
    if (in.key)
        director_.queueKeyReleased(in.keyCode);
    else
        director_.queueTouch(in.phase, in.point, in.finger);
}

void GameLoop::draw(DrawList* out) const {
    if (out) director_.buildDrawList(*out);
}

int GameLoop::runFrame(double elapsedSeconds, DrawList* out) {
    if (director_.ended() || !director_.animating()) {
        carried_ = 0;
        draw(out);
        return 0;
    }
    carried_ = std::min(carried_ + std::max(elapsedSeconds, 0.0), maxCatchUp_);
    int steps = 0;
    // A hair of slack: a frame of exactly one step's length is one step, not none.
    while (carried_ >= step_ * (1 - 1e-9) && !director_.ended() && director_.animating()) {
        deliverOne();
        director_.step(step_);
        carried_ = std::max(0.0, carried_ - step_);
        ++steps;
    }
    draw(out);
    return steps;
}

void GameLoop::step(DrawList* out) {
    if (!director_.ended() && director_.animating()) {
        deliverOne();
        director_.step(step_);
    }
    draw(out);
}

} // namespace eng
