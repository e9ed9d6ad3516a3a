/*
 * Turns a backend's clock readings into whole director steps, then a drawing list. A frame either
 * restarts the clock and runs nothing, or asks the pacer how many steps are due and runs them one
 * by one. Input is only queued here.
 */
#include "engine/GameLoop.h"

#include "engine/Director.h"

#include <cmath>

namespace eng {

// The pacer's first length comes from stepSeconds(), which reads director_ and fixedStep_, so both
// must stay declared before pacer_.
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
    director_.queueTouch(phase, point, finger);
}

void GameLoop::keyReleased(int keyCode) {
    director_.queueKeyReleased(keyCode);
}

bool GameLoop::inputWaiting() const {
    return director_.inputWaiting();
}

void GameLoop::setDeliveryObserver(std::function<void(std::uint64_t frame, const InputEvent&)> observer) {
    director_.setDeliveryObserver(std::move(observer));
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
    // A step may end the game or stop the animation, so both are asked again; steps left over are
    // dropped, already taken off by due().
    for (; steps < due && !director_.ended() && director_.animating(); ++steps) {
        director_.step(step);
    }
    draw(out);
    return steps;
}

void GameLoop::step(DrawList* out) {
    if (!director_.ended() && director_.animating()) {
        director_.step(stepSeconds());
    }
    draw(out);
}

} // namespace eng
