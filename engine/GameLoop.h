#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/Input.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace eng {

class Director;

// One input as a backend hands it over, before its frame.
struct PendingInput {
    bool key = false; // the back key released; otherwise a touch phase
    TouchPhase phase = TouchPhase::Began;
    Vec2 point;
    int finger = 0;
    int keyCode = kKeyBack;
};

// The one call every backend's loop makes: runFrame() takes the real time since the
// last frame, runs as many fixed steps as it covers (time left over is carried to the
// next frame), delivers the input that came meanwhile one item a step, in order, and
// builds the frame's drawing list. It never blocks and never sleeps: the desktop
// loop, the browser's animation frame and the scenario runner each wrap it.
class GameLoop {
  public:
    // A frame that took longer than `maxCatchUp` (a debugger stop, a busy machine)
    // runs only that much game time: the game slows down instead of racing.
    explicit GameLoop(Director& director, double stepSeconds = 1.0 / 60, double maxCatchUp = 0.25);

    // Input in design points. Moves of the same finger queued one after another
    // collapse into the latest: one move a step is enough.
    void touch(TouchPhase phase, Vec2 point, int finger = 0);
    void keyReleased(int keyCode);
    bool inputWaiting() const { return !pending_.empty(); }

    // Told of each input as it goes in, with the number of frames run before its frame
    // (a recorder writes them down, so a replay meets them in the same frames).
    void setDeliveryObserver(std::function<void(std::uint64_t frame, const PendingInput&)> observer) {
        observer_ = std::move(observer);
    }

    // Returns the number of steps run. In the background or after the end no step
    // runs and no time is carried; `out`, when given, shows the frame all the same.
    int runFrame(double elapsedSeconds, DrawList* out = nullptr);
    // Exactly one step (a scripted frame), with the next input.
    void step(DrawList* out = nullptr);
    // Forgets the time carried over: the next frame starts afresh (back from the background).
    void restartClock() { carried_ = 0; }
    double stepSeconds() const { return step_; }

  private:
    void deliverOne();
    void draw(DrawList* out) const;

    Director& director_;
    double step_;
    double maxCatchUp_;
    double carried_ = 0;
    std::deque<PendingInput> pending_;
    std::function<void(std::uint64_t, const PendingInput&)> observer_;
};

} // namespace eng
