#pragma once

#include "engine/Action.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;

// Runs every action and timer of the process in the order they were added. Each
// frame: timers, then actions, then the actions that this frame's call-backs started,
// each with the part of the frame after its start. Entries of nodes that are not
// running (not yet in a scene, in a paused or leaving scene, in the background) wait. Stopping only marks
// an entry; it is freed after the frame, so an action whose call-back stopped or
// destroyed its own node is never touched again.
class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // The action starts at once when a call-back of the running frame adds it (and its
    // target runs), else on the first frame its target is running.
    void addAction(Node* target, ActionPtr action);
    void stopActions(Node* target);
    std::size_t actionCount(const Node* target) const;

    void addTimer(Node* target, const std::string& key, double interval, std::function<void(double)> fn);
    void removeTimer(Node* target, const std::string& key);
    void removeTimers(Node* target);
    std::size_t timerCount(const Node* target) const;

    void update(double dt);

    // While a call-back runs inside a frame, how much of the frame is still to come:
    // actions it starts get that much at once, so chains of call-backs keep exact time.
    class FrameRest {
      public:
        explicit FrameRest(double rest);
        ~FrameRest();
        FrameRest(const FrameRest&) = delete;
        FrameRest& operator=(const FrameRest&) = delete;

      private:
        double saved_;
    };

  private:
    struct ActionEntry : ActionRun {
        Node* target = nullptr;
        ActionPtr action;
        bool started = false;
        bool dead = false;
        double carry = 0; // the rest of the frame it was started in
        bool stopped() const override { return dead; }
    };
    struct TimerEntry {
        Node* target = nullptr;
        std::string key;
        double interval = 0;
        double elapsed = 0;
        std::function<void(double)> fn;
        bool dead = false;
    };
    void step(ActionEntry& e, double dt);
    void sweep();

    std::vector<std::unique_ptr<ActionEntry>> actions_;
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    bool updating_ = false;
};

} // namespace eng
