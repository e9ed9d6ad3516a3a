#pragma once

#include "engine/DrawList.h"
#include "engine/FramePacer.h"
#include "engine/Geometry.h"
#include "engine/Input.h"

#include <cstdint>
#include <functional>

namespace eng {

class Director;

// The one call every backend's loop makes: runFrame() takes the real time now, runs
// the fixed steps due since the last frame (FramePacer: the rest is carried over, a
// stall of more than a quarter second is dropped), the director delivering the input
// that came meanwhile one item a step, in order, and builds the frame's drawing list. It never
// blocks and never sleeps: the desktop loop, the browser's animation frame and the
// scenario runner (one step() a scripted frame) each wrap it.
class GameLoop {
  public:
    // stepSeconds 0: the director's animation interval, as the launch step set it.
    explicit GameLoop(Director& director, double stepSeconds = 0);

    // Input in design points, into the director's one queue (Director::queueTouch).
    void touch(TouchPhase phase, Vec2 point, int finger = 0);
    void keyReleased(int keyCode);
    bool inputWaiting() const;

    // Told of each input as it goes in (Director::setDeliveryObserver).
    void setDeliveryObserver(std::function<void(std::uint64_t frame, const InputEvent&)> observer);

    // `now`: seconds of a steady clock; the first frame starts the clock. Returns the
    // number of steps run. In the background or after the end no step runs and no
    // time is owed; `out`, when given, shows the frame all the same.
    int runFrame(double now, DrawList* out = nullptr);
    // How long from `now` until the next step is due (a loop may sleep that long).
    double untilNextStep(double now) const { return pacer_.untilNext(now); }
    // Nothing is owed for the time before `now` (back from the background, a pause).
    void restartClock(double now);
    // Exactly one step (a scripted frame), with the next input.
    void step(DrawList* out = nullptr);
    double stepSeconds() const;

  private:
    void draw(DrawList* out) const;

    Director& director_;
    double fixedStep_; // 0: the director's interval
    FramePacer pacer_;
    bool clockStarted_ = false;
};

} // namespace eng
