#pragma once

#include <limits>
#include <memory>

namespace eng {

class Node;

// What a running action may ask of the one running it: whether it was stopped by
// something an earlier step did (a call-back that stopped the node's actions or
// destroyed the node). Containers check it after every child step.
class ActionRun {
  public:
    virtual ~ActionRun() = default;
    virtual bool stopped() const = 0;
};

// Actions measure time in seconds. step() advances by dt and returns the part of dt
// it did not use: negative while the action is still running, >= 0 once it has
// finished (the overshoot, handed to whatever comes next). Round counts are integers.
class Action {
  public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();
    // Ends within this much of their duration count as reached (float accumulation).
    static constexpr double kEpsilon = 1e-7;

    virtual ~Action() = default;
    // Prepares a fresh run on target; called again by repeats for every round.
    virtual void start(Node* target) { target_ = target; }
    virtual double step(double dt, const ActionRun& run) = 0;
    virtual double duration() const = 0;
    // Time from now until the action next does something at a moment of its own (an
    // instant, the end of a part, its end). The scheduler never steps past it, so
    // what is due earlier in a frame runs first, whichever action it belongs to.
    virtual double untilMoment() const = 0;

  protected:
    Node* target_ = nullptr;
};

using ActionPtr = std::unique_ptr<Action>;

} // namespace eng
