#pragma once

namespace eng {

// Fixed game steps paced to real time, in seconds of any steady clock (GameLoop's
// clock). A window loop runs the steps due, draws, and sleeps until the next one is
// due: the game changes only at a step, so with no vsync (Xvfb, some drivers) drawing
// in between would only burn a core, and with vsync the wait is mostly spent in the
// present.
class FramePacer {
  public:
    FramePacer(double step, double now) : step_(step), last_(now) {}

    // Steps due at `now`, taken off what is owed. More than a quarter second behind
    // (a stall, a debugger) is dropped rather than caught up in a rush.
    int due(double now);
    // How long to sleep at `now` before the next step is due; 0 when one is.
    double untilNext(double now) const;
    // The length of a step from now on (what is owed is kept).
    void setStep(double step) { step_ = step; }
    // After a pause: nothing is owed for the time before `now`.
    void restart(double now);

  private:
    double step_;
    double last_;
    double owed_ = 0;
};

} // namespace eng
