#pragma once

#include "engine/Action.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;

// Runs every action and timer of the process on one clock. A frame is cut at every
// moment something is due (an instant of an action, the end of a part of one, a timer
// firing) and the clock goes from moment to moment, so within a frame what is due
// earlier runs first, whoever added it and whatever its kind; what is due at the same
// moment runs in the order it was added. What a call-back or timer starts begins at
// its moment and gets the rest of the frame. What is added between frames (a touch
// handler, a build step) begins at the frame's moment.
//
// Entries of nodes that are not running (not yet in a scene, in a paused or leaving
// scene, in the background) wait. Stopping only marks an entry; it is freed after the
// frame, so an action whose call-back stopped or destroyed its own node is never
// touched again.
class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    void addAction(Node* target, ActionPtr action);
    void stopActions(Node* target);
    std::size_t actionCount(const Node* target) const;

    // A timer with an interval fires at every multiple of it from the moment it was
    // added; an interval of 0 follows the clock, called with each stretch of time as
    // it passes, before anything due at the end of that stretch.
    void addTimer(Node* target, const std::string& key, double interval, std::function<void(double)> fn);
    void removeTimer(Node* target, const std::string& key);
    void removeTimers(Node* target);

    void update(double dt);

  private:
    struct Entry : ActionRun {
        Node* target = nullptr;
        bool dead = false;
        // An action, or else a timer.
        ActionPtr action;
        bool started = false;
        std::string key;
        double interval = 0;
        double elapsed = 0;
        std::function<void(double)> fn;

        bool stopped() const override { return dead; }
        bool isTimer() const { return !action; }
        bool followsClock() const { return isTimer() && interval <= 0; }
        double untilMoment() const;
    };
    // Gives every live entry of the first `count` the stretch `dt` of the clock.
    void advance(std::size_t count, double dt);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    bool updating_ = false;
};

} // namespace eng
