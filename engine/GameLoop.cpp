#include "engine/GameLoop.h"

#include "engine/Director.h"

#include <cmath>

namespace eng {

GameLoop::GameLoop(Director& director, double stepSeconds)
    : director_(director), fixedStep_(stepSeconds > 0 ? stepSeconds : 0), pacer_(this->stepSeconds(), 0) {}

double GameLoop::stepSeconds() const {
    if (fixedStep_ > 0) return fixedStep_;
    double interval = director_.animationInterval();
    return interval > 0 && std::isfinite(interval) ? interval : 1.0 / 60;
}

void GameLoop::restartClock(double now) {
    pacer_.restart(now);
    clockStarted_ = true;
}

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

int GameLoop::runFrame(double now, DrawList* out) {
    if (!clockStarted_ || director_.ended() || !director_.animating()) {
        restartClock(now);
        draw(out);
        return 0;
    }
    const double step = stepSeconds();
    pacer_.setStep(step);
    int due = pacer_.due(now);
    int steps = 0;
    for (; steps < due && !director_.ended() && director_.animating(); ++steps) {
        deliverOne();
        director_.step(step);
    }
    draw(out);
    return steps;
}

void GameLoop::step(DrawList* out) {
    if (!director_.ended() && director_.animating()) {
        deliverOne();
        director_.step(stepSeconds());
    }
    draw(out);
}

} // namespace eng
